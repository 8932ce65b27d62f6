#pragma once
#include <memory>
#include <string>
#include "Projects/ProjectSummaryViews.h"
#include "UI/TableViewCell.h"

class newProjectMd;

// A row of the followed and collected lists: the project's summary. Made by
// the table under the reuse identifier "test"; setMd refills every view.
class followProjectCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "test";

    static std::shared_ptr<followProjectCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                     const std::string& reuseIdentifier = kReuseIdentifier);

    void setMd(std::shared_ptr<const newProjectMd> md);
    const std::shared_ptr<const newProjectMd>& md() const { return m_md; }
    const ProjectSummaryViews& views() const { return m_views; }

protected:
    followProjectCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    ProjectSummaryViews m_views;
    std::shared_ptr<const newProjectMd> m_md;
};
