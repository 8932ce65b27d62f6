#pragma once
#include <memory>
#include <vector>
#include "Messages/Kit/RefreshTableScreen.h"

namespace fnd {
class DispatchQueue;
}
namespace chat {
class ChatListener;
}
struct ConversationModel;
class xiaoxiMd;

// The "消息" tab of both tab bars (always at index 2): a row with the newest
// system message, which opens the system-message list, over one row per
// conversation the messaging client keeps, newest first (the customer
// service's with its name and picture), which opens the chat. It keeps the
// unread badge of its tab item, and the project side gets a customer-service
// button. Conversations are fetched and sorted on a queue of the tab's own
// and handed to the table on the main queue.
class ConversationListViewController : public RefreshTableScreen {
public:
    static std::shared_ptr<ConversationListViewController> create();
    ~ConversationListViewController() override;

    // Asks for the first page of system messages; the system row shows the last one.
    void getxitongMessageList();
    // The customer-service button's action.
    void kefu();
    // Fetches and sorts the conversations on the refresh queue, then shows them.
    void refreshConversations();

    // ui::TableViewDataSource, ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

    // Fields as the application names them.
    std::shared_ptr<fnd::DispatchQueue> refreshQueue; // made on the first refresh
    long number = 0;
    std::vector<std::shared_ptr<xiaoxiMd>> xitongarray;
    // The conversation rows; replaced only on the main queue.
    std::vector<std::shared_ptr<ConversationModel>> dataArray;

protected:
    ConversationListViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupUnreadMessageCount();
    void fillSystemRow(ui::TableViewCell& cell);
    void fillConversationRow(ui::TableViewCell& cell, ConversationModel& model);
    void stopListening();

    std::shared_ptr<chat::ChatListener> m_listener;
};
