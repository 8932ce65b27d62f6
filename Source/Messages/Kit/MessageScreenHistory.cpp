// The message screen's reading of its conversation and history in the
// background, apart from the rows and the deliveries in MessageScreen.cpp.
// The reads go to the global queue, not one the screen owns: a screen let go
// while a text of megabytes is being read must not wait for the read to end.
#include "Messages/Kit/MessageScreen.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "Chat/Client.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "Messages/Kit/MessageModel.h"
#include "UI/RefreshHeader.h"

void MessageScreen::loadConversation()
{
    const std::string id = m_conversation.conversationId;
    const chat::ConversationType type = m_conversation.type;
    fnd::DispatchQueue::global().async([weak = fnd::weakRef(this), id, type] {
        std::optional<chat::Conversation> conversation = chat::Client::shared().getConversation(id, type, true);
        if (!conversation)
            return;
        // The screen keeps the conversation's own fields; its newest message,
        // of any size, is shown from the history read.
        conversation->latestMessage.reset();
        fnd::RunLoop::main().postFromAnyThread([weak, conversation = std::move(*conversation)]() mutable {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_conversation = std::move(conversation);
            self->conversationDidLoad();
        });
    });
}

void MessageScreen::tableViewDidTriggerHeaderRefresh()
{
    if (m_loadingHistory)
        return;
    m_loadingHistory = true;
    const std::string oldest = messsagesSource.empty() ? "" : messsagesSource.front()->messageId;
    fnd::DispatchQueue::global().async([weak = fnd::weakRef(this), id = m_conversation.conversationId, oldest] {
        History history;
        history.messages = chat::Client::shared().loadMessages(id, oldest, kPageSize);
        auto source = std::make_shared<const std::vector<chat::Message>>(history.messages);
        for (const chat::Message& message : *source)
            history.source.emplace_back(source, &message);
        fnd::RunLoop::main().postFromAnyThread([weak, history = std::move(history), latest = oldest.empty()]() mutable {
            if (auto self = weak.lock())
                self->showHistory(std::move(history), latest);
        });
    });
}

void MessageScreen::showHistory(History history, bool latest)
{
    m_loadingHistory = false;
    if (m_tableView && m_tableView->refreshHeader())
        m_tableView->refreshHeader()->endRefreshing();
    // The newest messages may include what was sent or delivered while they
    // were read, which shows already or, heard of before the history came,
    // waits to be shown (even when nothing shows yet).
    if (latest) {
        std::unordered_set<std::string> shown;
        for (const std::shared_ptr<const chat::Message>& message : messsagesSource)
            shown.insert(message->messageId);
        for (const std::shared_ptr<const chat::Message>& message : m_arrived)
            shown.insert(message->messageId);
        auto isShown = [&shown](const chat::Message& message) { return shown.count(message.messageId) > 0; };
        std::erase_if(history.messages, isShown);
        std::erase_if(history.source, [&isShown](const auto& message) { return isShown(*message); });
    }
    if (history.messages.empty())
        return;
    const double shownBefore = heightAboveFirstMessage();
    // A page, shown at once: each model takes its message over (a text of
    // megabytes read is not copied on the main thread).
    std::vector<MessageRow> rows;
    for (size_t index = 0; index < history.messages.size(); ++index)
        rows.push_back({"", history.source[index], displayModel(std::move(history.messages[index]))});
    dataArray.insert(dataArray.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    messsagesSource.insert(messsagesSource.begin(), std::make_move_iterator(history.source.begin()),
                           std::make_move_iterator(history.source.end()));
    // The messages shown so far may now follow closely on the loaded ones, so
    // the time rows are laid again over the whole list.
    retimeRows();
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    if (latest) {
        scrollToBottom();
        return;
    }
    // The rows the person was reading stay where they were.
    const double added = heightAboveFirstMessage(rows.size()) - shownBefore;
    const gfx::Point offset = m_tableView->contentOffset();
    m_tableView->setContentOffset({offset.x, std::max(offset.y, m_tableView->minimumContentOffset().y) + added});
}
