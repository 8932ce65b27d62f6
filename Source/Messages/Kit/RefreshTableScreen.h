#pragma once
#include <memory>
#include "UI/TableView.h"
#include "UI/ViewController.h"

// The chat kit's refreshable table screen: a plain table filling the view,
// with this screen as its data source and delegate, an empty footer view and,
// when asked for, a pull-down header. Subclasses keep their rows.
class RefreshTableScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ui::TableView& tableView() { return *m_tableView; }
    bool showRefreshHeader() const { return m_showRefreshHeader; }

    // After a refresh: reloads the table on the main queue when `reload`.
    void tableViewDidFinishTriggerHeader(bool isHeader, bool reload);

protected:
    RefreshTableScreen() = default;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<ui::TableView> m_tableView;
    bool m_showRefreshHeader = false;
};
