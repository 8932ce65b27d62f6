#include "Projects/ProjectCards.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/ScreenSize.h"
#include "Projects/ProjectRowActions.h"
#include "Projects/newProjectMd.h"
#include "Projects/projectCell.h"
#include "Projects/shouyeProjectCell.h"
#include "UI/CellHeight.h"
#include "UI/TableView.h"

namespace {

constexpr gfx::Color kListBackground = gfx::Color::rgb(239, 239, 239);

} // namespace

PagedListCore::Rules projectListRules()
{
    PagedListCore::Rules rules;
    rules.itemsPath = {"data", "projects"};
    rules.idKey = "id";
    return rules;
}

void prepareProjectCardTable(ui::TableView& table)
{
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table.setBackgroundColor(kListBackground);
    table.registerClass<projectCell>(projectCell::kReuseIdentifier);
}

std::shared_ptr<ui::TableViewCell> projectCard(ui::TableView& table, const PagedList<newProjectMd>& list, long row,
                                               ProjectRowActions& actions)
{
    auto cell = table.dequeueReusableCell<shouyeProjectCell>(shouyeProjectCell::kReuseIdentifier);
    if (std::shared_ptr<newProjectMd> model = list.model(row))
        cell->setMd(*model);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kListBackground);
    for (CustomButton* button : {cell->collect.get(), cell->collectImage.get(), cell->notInterest.get()})
        button->number = row;
    cell->viewlable->index = row;
    actions.wire(*cell);
    return cell;
}

double projectCardHeight(ui::TableView& table, const std::shared_ptr<newProjectMd>& model)
{
    return ui::cellHeight<shouyeProjectCell>(table, "shouyeProjectCell", screenWidth(), [&model](shouyeProjectCell& cell) {
        if (model)
            cell.setMd(*model);
    });
}
