#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Core/PagedList.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

// The smallest list screen, for tests of the list helper: one table whose rows
// show "row <id>", paged through the collected-projects action
// ("/collection/query.json", rows under the reply's rules), with the empty
// view "空空如也".
class SampleListScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kAction = "/collection/query.json";

    struct Item {
        std::string id;
        void setValuesForKeysWithDictionary(const fnd::Value& row);
    };

    static std::shared_ptr<SampleListScreen> create(PagedListCore::Rules rules);

    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

    // The ids of the rows, top to bottom.
    std::vector<std::string> ids() const;

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<PagedList<Item>> list;

protected:
    SampleListScreen() = default;
    void viewDidLoad() override;

private:
    PagedListCore::Rules m_rules;
};
