#pragma once
#include <memory>
#include <string>
#include "Core/PagedList.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class ProjectRowActions;
class newProjectMd;

// The projects matching one keyword ("/project/query.json" with "keyWord" and
// no mode or filters), paged with pull-down and pull-up, shown as project
// cards with the same row actions as the home list. The title is the keyword.
class searchKeyWordVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<searchKeyWordVC> create();

    // Set before the screen is shown.
    std::string keyword;

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, long section) override;

protected:
    searchKeyWordVC() = default;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<PagedList<newProjectMd>> m_list;
    std::shared_ptr<ProjectRowActions> m_rowActions;
};
