/*
 * Builds the project-card list used by the home list and the search results. It fills in the
 * caller's description (grouped style, the "data"/"projects" items path, the "id" key and a
 * shouyeProjectCell setup), creates the ListTable in the screen's view and hands the rows to the
 * actions.
 */
#include "Projects/ProjectCards.h"

#include "Core/HouseLook.h"
#include "Projects/ProjectRowActions.h"
#include "Projects/newProjectMd.h"
#include "Projects/projectCell.h"
#include "Projects/shouyeProjectCell.h"

namespace {


} // namespace

std::shared_ptr<ListTable<newProjectMd>> makeProjectCardList(ui::ViewController& screen,
                                                             ListTable<newProjectMd>::Description description,
                                                             ProjectRowActions& actions)
{
    description.look.style = ui::TableViewStyle::Grouped;
    description.rules.itemsPath = {"data", "projects"};
    description.rules.idKey = "id";
    description.cells = ListCells<newProjectMd>::of<shouyeProjectCell>(
        [weak = actions.weak_from_this()](shouyeProjectCell& cell, const auto& model, long) {
            if (model)
                cell.setMd(*model);
            cell.setBackgroundColor(HouseColors::listBackground);
            if (auto wired = weak.lock())
                wired->wire(cell);
        });
    auto rows = ListTable<newProjectMd>::create(screen, *screen.view(), std::move(description));
    // Registration needs the created table, so it follows create.
    rows->table().registerClass<projectCell>(projectCell::kReuseIdentifier);
    actions.setRows(rows);
    return rows;
}
