#pragma once
#include <memory>
#include "UI/TableView.h"
#include "UI/ViewController.h"

// The chat kit's table screen: a plain table filling the view, with this
// screen as its data source and delegate and an empty footer view.
// Subclasses keep their rows and reload them through
// tableViewDidFinishTriggerHeader().
class RefreshTableScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // After a refresh: reloads the table on the main queue when `reload`.
    void tableViewDidFinishTriggerHeader(bool isHeader, bool reload);

protected:
    friend struct RefreshTableScreenTestAccess;
    RefreshTableScreen() = default;
    ui::TableView& tableView() { return *m_tableView; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<ui::TableView> m_tableView;
};
