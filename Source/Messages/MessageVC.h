#pragma once
#include <memory>
#include "Core/ListTable.h"
#include "UI/ViewController.h"

class xiaoxiMd;

// "系统消息": the system messages the server keeps for the user's role, page
// by page, as cards in the order the server gives them. Pushed by the
// messages tab; a message cannot be opened, answered or deleted. The replies
// are read without the "retCode" test.
class MessageVC : public ui::ViewController {
public:
    static std::shared_ptr<MessageVC> create();

protected:
    MessageVC() = default;
    void viewDidLoad() override;

private:
    friend struct MessageVCTestAccess;
    // The page number of the last request, from 1.
    long number() const;
    ui::TableView& tableView() { return m_rows->table(); }
    // The messages shown, in order.
    long messageCount() const;
    std::shared_ptr<xiaoxiMd> message(long row) const;
    // The height the table gives the row: its text's and the card's around it.
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath);

    static void sendPage(const PagedListCore::Request& request, replyBlock block);

    std::shared_ptr<ListTable<xiaoxiMd>> m_rows;
};
