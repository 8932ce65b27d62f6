#pragma once
#include <memory>
#include <string>
#include "Core/ListTable.h"
#include "UI/ViewController.h"

class ProjectRowActions;
class newProjectMd;

// The projects matching one keyword ("/project/query.json" with "keyWord" and
// no mode or filters), paged with pull-down and pull-up, shown as project
// cards with the same row actions as the home list. The title is the keyword.
class searchKeyWordVC : public ui::ViewController {
public:
    static std::shared_ptr<searchKeyWordVC> create();

    // Set before the screen is shown.
    std::string keyword;

protected:
    searchKeyWordVC() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListTable<newProjectMd>> m_rows;
    std::shared_ptr<ProjectRowActions> m_rowActions;
};
