#pragma once
#include <memory>
#include "Messages/Kit/MessageScreen.h"
#include "Messages/Kit/RefreshTableScreen.h"
#include "Messages/MessageVC.h"

// What the messages screens keep private and their tests read: one friend
// per screen, each member the screen's own of the same name.

struct MessageScreenTestAccess {
    static ui::TableView& tableView(MessageScreen& s) { return s.tableView(); }
};

struct RefreshTableScreenTestAccess {
    static ui::TableView& tableView(RefreshTableScreen& s) { return s.tableView(); }
};

struct MessageVCTestAccess {
    static long number(const MessageVC& s) { return s.number(); }
    static ui::TableView& tableView(MessageVC& s) { return s.tableView(); }
    static long messageCount(const MessageVC& s) { return s.messageCount(); }
    static std::shared_ptr<xiaoxiMd> message(const MessageVC& s, long row) { return s.message(row); }
    static double heightForRowAtIndexPath(MessageVC& s, ui::TableView& tableView, const ui::IndexPath& indexPath)
    {
        return s.heightForRowAtIndexPath(tableView, indexPath);
    }
};
