#pragma once
#include <memory>
#include "Core/ListTable.h"

class ProjectRowActions;
class newProjectMd;

// The list of project cards shared by the home list and the search results:
// rows of "/project/query.json" ("data"."projects", known by "id") in a grouped
// table without separator lines, each a shouyeProjectCell wired to `actions`
// (held weakly: the screen owns the list and the actions side by side).
// The description brings the screen's own part (its frame, request, empty view
// and rule flags); its look's style, its items path and its cells are set here.
// The older card class stays registered under its identifier.
std::shared_ptr<ListTable<newProjectMd>> makeProjectCardList(ui::ViewController& screen,
                                                             ListTable<newProjectMd>::Description description,
                                                             ProjectRowActions& actions);
