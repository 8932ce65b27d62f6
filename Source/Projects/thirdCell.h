#pragma once
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

// A container row of the detail table (items, company, members, links): the
// table empties its content view and fills it anew each time it shows a row.
class thirdCell : public ui::TableViewCell {
public:
    static std::shared_ptr<thirdCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                             const std::string& reuseIdentifier = {});

    // Removes every view of the content view.
    void clear();

protected:
    thirdCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
};
