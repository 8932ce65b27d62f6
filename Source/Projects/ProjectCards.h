#pragma once
#include <memory>
#include "Core/PagedList.h"

class ProjectRowActions;
class newProjectMd;
namespace ui {
class TableView;
class TableViewCell;
} // namespace ui

// The table side of a list of project cards, shared by the home list and the
// search results.

// Rules of a list of "/project/query.json" rows: "data"."projects", rows
// known by "id".
PagedListCore::Rules projectListRules();

// Grouped, without separator lines, the older card class registered.
void prepareProjectCardTable(ui::TableView& table);

// The card of `row`: a reused or new shouyeProjectCell filled from its model
// and wired to `actions`.
std::shared_ptr<ui::TableViewCell> projectCard(ui::TableView& table, const PagedList<newProjectMd>& list, long row,
                                               ProjectRowActions& actions);

// The height of the card of `model`, measured by the layout helper at the
// screen's width.
double projectCardHeight(ui::TableView& table, const std::shared_ptr<newProjectMd>& model);
