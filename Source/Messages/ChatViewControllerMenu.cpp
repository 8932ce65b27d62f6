/*
 * Builds the long-press menu, row deletion and full clearing of the chat. didLongPressRow checks
 * the row, stores its path in menuIndexPath and shows items chosen by the message's body type.
 * Each action reads and clears menuIndexPath, so a path left from an earlier menu is not acted on
 * twice. The items are made once per screen and cached. Their closures hold a weak reference and a
 * member-function pointer, so a tap after the screen is gone does nothing.
 */
#include "Messages/ChatViewController.h"

#include "Chat/Client.h"
#include "Foundation/Memory.h"
#include "Messages/Kit/KitStrings.h"
#include "Messages/Kit/MessageCell.h"
#include "Messages/Kit/MessageModel.h"
#include "UI/AlertController.h"
#include "UI/Pasteboard.h"

// The long-press menu and clearing of the chat. The menu acts on the row it
// was opened for, the first row included.

ui::MenuItem ChatViewController::menuItem(const char* key, void (ChatViewController::*action)())
{
    // The title is the kit's localized text for key. The action is called through the member
    // pointer, so copy, delete and transpond all share this one builder.
    return {kitText(key), [weak = fnd::weakRef(this), action] {
                if (auto self = weak.lock())
                    ((*self).*action)();
            }};
}

const ui::MenuItem& ChatViewController::copyMenuItem()
{
    // The item is created on the first long press and reused afterwards.
    if (!m_copyMenuItem)
        m_copyMenuItem = menuItem("copy", &ChatViewController::copyMenuAction);
    return *m_copyMenuItem;
}

const ui::MenuItem& ChatViewController::deleteMenuItem()
{
    if (!m_deleteMenuItem)
        m_deleteMenuItem = menuItem("delete", &ChatViewController::deleteMenuAction);
    return *m_deleteMenuItem;
}

const ui::MenuItem& ChatViewController::transpondMenuItem()
{
    if (!m_transpondMenuItem)
        m_transpondMenuItem = menuItem("transpond", &ChatViewController::transpondMenuAction);
    return *m_transpondMenuItem;
}

bool ChatViewController::didLongPressRow(long row)
{
    // Out-of-range rows and time-separator rows open no menu, and returning false tells the base
    // the press was not handled.
    if (row < 0 || row >= static_cast<long>(dataArray.size()) || dataArray[static_cast<size_t>(row)].isTime())
        return false;
    const ui::IndexPath path = ui::IndexPath::forRow(row, 0);
    auto* cell = dynamic_cast<MessageCell*>(tableView().cellForRowAtIndexPath(path));
    // A row whose cell is not a MessageCell, or is not currently on screen, gets no menu.
    if (!cell)
        return false;
    menuIndexPath = path;
    std::vector<ui::MenuItem> items;
    // Text rows offer copy, delete and transpond; image rows offer delete and transpond; every
    // other body type offers delete only.
    switch (dataArray[static_cast<size_t>(row)].model->message.body.type) {
    case chat::BodyType::Text:
        items = {copyMenuItem(), deleteMenuItem(), transpondMenuItem()};
        break;
    case chat::BodyType::Image:
        items = {deleteMenuItem(), transpondMenuItem()};
        break;
    default:
        items = {deleteMenuItem()};
        break;
    }
    ui::MenuController& menu = ui::MenuController::shared();
    menu.setMenuItems(std::move(items));
    // The menu points at the message bubble rather than at the whole row.
    menu.setTargetRect(cell->bubbleView().bounds(), cell->bubbleView());
    menu.setMenuVisible(true, true);
    return true;
}

void ChatViewController::copyMenuAction()
{
    // The row is checked again because rows may have been removed since the menu opened.
    if (menuIndexPath && menuIndexPath->row < static_cast<long>(dataArray.size())) {
        const MessageRow& row = dataArray[static_cast<size_t>(menuIndexPath->row)];
        if (row.model)
            ui::Pasteboard::general().setString(row.model->message.body.text);
    }
    menuIndexPath.reset();
}

// Transpond only forgets the row; nothing is forwarded.
void ChatViewController::transpondMenuAction() { menuIndexPath.reset(); }

void ChatViewController::deleteMenuAction()
{
    // The path is copied and cleared first, so every early return below still leaves no path
    // behind.
    const std::optional<ui::IndexPath> remembered = menuIndexPath;
    menuIndexPath.reset();
    if (!remembered || remembered->row >= static_cast<long>(dataArray.size()))
        return;
    const size_t row = static_cast<size_t>(remembered->row);
    if (!dataArray[row].model)
        return;
    // The message is copied because erasing the row destroys the model it lives in.
    const chat::Message message = dataArray[row].model->message;
    chat::Client::shared().deleteMessage(conversation().conversationId, message.messageId);
    std::erase_if(messsagesSource, [&message](const auto& loaded) { return loaded->messageId == message.messageId; });
    std::vector<ui::IndexPath> removed{*remembered};
    // A time row is removed together with the message only when it would otherwise head nothing.
    // In [time, msg, time, msg], deleting row 1 removes rows 0 and 1, because row 2 is a time row.
    // In [time, msg, msg], deleting row 1 removes row 1 alone.
    const bool timeAbove = row > 0 && dataArray[row - 1].isTime();
    const bool messageBelow = row + 1 < dataArray.size() && !dataArray[row + 1].isTime();
    if (timeAbove && !messageBelow) {
        removed.insert(removed.begin(), ui::IndexPath::forRow(remembered->row - 1, 0));
        dataArray.erase(dataArray.begin() + static_cast<long>(row) - 1, dataArray.begin() + static_cast<long>(row) + 1);
    } else {
        dataArray.erase(dataArray.begin() + static_cast<long>(row));
    }
    tableView().deleteRowsAtIndexPaths(removed, ui::TableViewRowAnimation::Fade);
    // Once no rows are left the tag is set back to -1, just as deleteAllMessages does.
    if (dataArray.empty())
        messageTimeIntervalTag = -1;
}

void ChatViewController::deleteAllMessages()
{
    auto alert = ui::AlertController::create(kitText("prompt"), std::string("是否清空所有聊天记录"));
    alert->addAction({kitText("cancel"), ui::AlertActionStyle::Cancel, {}});
    alert->addAction({kitText("ok"), ui::AlertActionStyle::Default, [weak = fnd::weakRef(this)](const ui::AlertAction&) {
                          // Clearing happens only after the user confirms. The client store, both
                          // arrays and the table are emptied together, so the rows and the
                          // messages they were built from stay in step.
                          auto self = weak.lock();
                          if (!self)
                              return;
                          self->messageTimeIntervalTag = -1;
                          chat::Client::shared().deleteAllMessages(self->conversation().conversationId);
                          self->dataArray.clear();
                          self->messsagesSource.clear();
                          self->tableView().reloadData();
                      }});
    present(alert, true);
}
