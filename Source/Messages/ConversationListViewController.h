#pragma once
#include <memory>
#include "UI/ViewController.h"

// The messages tab of both tab bars; it gives itself its tab item when made.
// Both tab bars keep it at index 2, where it writes the unread count.
class ConversationListViewController : public ui::ViewController {
public:
    static std::shared_ptr<ConversationListViewController> create();

protected:
    ConversationListViewController();
    void viewDidLoad() override;
};
