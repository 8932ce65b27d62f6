#pragma once
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

class projectDetailsMd;
namespace ui {
class Label;
}

// The meeting text of a project's details ("会议情况"). Made by the table
// under the reuse identifier "secondCell"; setPmd refills it.
class secondCell : public ui::TableViewCell {
public:
    static std::shared_ptr<secondCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                              const std::string& reuseIdentifier = "secondCell");

    void setPmd(const projectDetailsMd& pmd);

    std::shared_ptr<ui::Label> conference;

protected:
    secondCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
};
