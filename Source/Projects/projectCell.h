#pragma once
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

// The older project card. The lists register it under "zorvprojectcell" but
// take their cards as shouyeProjectCell under "test", so it is never shown and
// carries no views of its own.
class projectCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "zorvprojectcell";

    static std::shared_ptr<projectCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    {
        return std::shared_ptr<projectCell>(new projectCell(style, reuseIdentifier));
    }

protected:
    projectCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier)
    {
    }
};
