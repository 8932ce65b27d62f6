#pragma once
#include <memory>
#include <string>
#include "Projects/ProjectSummaryViews.h"
#include "UI/TableViewCell.h"

class projectDetailsMd;

// The first row of a project's details: its summary. Made by the table under
// the reuse identifier "projectIntrolCell"; setPmd refills every view and
// keeps no model.
class projectIntrolCell : public ui::TableViewCell {
public:
    static std::shared_ptr<projectIntrolCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                     const std::string& reuseIdentifier = "projectIntrolCell");

    void setPmd(const projectDetailsMd& pmd);
    const ProjectSummaryViews& views() const { return m_views; }

protected:
    projectIntrolCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    ProjectSummaryViews m_views;
};
