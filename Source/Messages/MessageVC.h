#pragma once
#include <memory>
#include "Core/PagedList.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class xiaoxiMd;

// "系统消息": the system messages the server keeps for the user's role, page
// by page, as cards in the order the server gives them. Pushed by the
// messages tab; a message cannot be opened, answered or deleted. The replies
// are read without the "retCode" test.
class MessageVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<MessageVC> create();

    // The page number of the last request, from 1.
    long number() const;
    ui::TableView& tableView() { return *m_tableView; }
    // The messages shown, in order.
    long messageCount() const;
    std::shared_ptr<xiaoxiMd> message(long row) const;

    // ui::TableViewDataSource, ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    MessageVC() = default;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<PagedList<xiaoxiMd>> m_list;
};
