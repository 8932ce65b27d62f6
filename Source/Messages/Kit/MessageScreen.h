#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Chat/ChatListener.h"
#include "Chat/Conversation.h"
#include "Messages/ChatBarMoreView.h"
#include "Messages/Kit/ChatInputBar.h"
#include "Messages/Kit/Emotion.h"
#include "UI/ImagePickerController.h"
#include "UI/IndexPath.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

namespace ui {
class LongPressGestureRecognizer;
}
struct MessageModel;

// One row of the message table: a time between messages, or a message. A
// message row holds its message as delivered (shared with its delivery, not
// copied) and the model it shows with, made when the row is first measured
// or shown (MessageScreen::modelAt); a message row no one has seen has none.
struct MessageRow {
    std::string time;
    std::shared_ptr<const chat::Message> message;
    std::shared_ptr<MessageModel> model;
    bool isTime() const { return !message; }
};

// The chat kit's message screen for one conversation (a partner id and a
// type: 0 one-to-one, 1 group, 2 chat room): the table of time rows and
// message rows above the input bar, ten messages loaded at a time (the
// pull-down header loads the ten before the oldest shown), sending texts, big
// emoticons and pictures, the extras panel's items, and the messages the
// client delivers for this conversation while the screen lives. A time row
// goes before a message more than 60 seconds away from the last time row
// (laid anew over the whole list when older messages are loaded). The table
// goes to the newest message when the screen appears, when a message is sent
// or arrives, and when the input bar changes height while the newest message
// is in view; otherwise it stays where the person scrolled it. What was typed
// and not sent is kept as the screen disappears, and a screen of the same
// conversation loads with it (ChatDrafts).
//
// What grows with the conversation stays off the main thread or within what
// the screen shows: the conversation and its history are read (their bodies
// parsed, a text of megabytes among them) in the background and handed over
// on the main queue; the deliveries of one turn of the main loop
// are shown by one update, which appends their rows to the table, the
// messages held as the client handed them over (no message copied); and a
// delivered row gets its model when it is first measured, when it comes into
// view, and is measured once, its layout kept with its model.
//
// A subclass shapes it through the hooks below (the kit's delegate and data
// source questions). The messaging client holds the screen as a listener
// weakly: once the screen is gone no event reaches it.
class MessageScreen : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ChatInputBarDelegate,
                      public ChatBarMoreViewDelegate,
                      public ui::ImagePickerControllerDelegate,
                      public chat::ChatListener {
public:
    static constexpr int kPageSize = 10;
    static constexpr int64_t kTimeRowGapMs = 60000;
    // Posted when a call item is tapped: {"chatter": partner id, "type": 0 voice, 1 video}.
    static constexpr const char* kCallNotification = "callOutWithChatter";

    ~MessageScreen() override;

    const chat::Conversation& conversation() const { return m_conversation; }
    ChatInputBar& inputBar() { return *m_inputBar; }
    bool showRefreshHeader() const { return m_showRefreshHeader; }
    void setShowRefreshHeader(bool shows);

    // Loads the ten messages before the oldest one shown, or the latest ten,
    // in the background; they show when they arrive on the main queue. One
    // load at a time: a trigger while one is on its way waits for it.
    void tableViewDidTriggerHeaderRefresh();
    // Sends a text (with an extension, for a big emoticon) and shows it at once.
    void sendTextMessage(const std::string& text, const fnd::Value& ext = fnd::Value::object());
    // Appends a message's rows (and a time row when due) and scrolls to it.
    // The message is the screen's to keep: a text of megabytes is not copied again.
    void addMessageToDataSource(chat::Message message);
    // The same for several messages, with one update of the table (the rows
    // appended) and one scroll. Deliveries waiting for their update go first.
    void addMessagesToDataSource(std::vector<chat::Message> messages);
    // The model of the message row `row` (not a time row), made now when it has none.
    MessageModel& modelAt(size_t row);
    // Whether incoming messages are marked read as they arrive.
    bool isViewVisible() const { return m_isViewVisible; }
    void setIsViewVisible(bool visible) { m_isViewVisible = visible; }

    // What the screen holds, as the kit's subclasses use it.
    std::vector<MessageRow> dataArray;
    std::vector<std::shared_ptr<const chat::Message>> messsagesSource;
    std::optional<ui::IndexPath> menuIndexPath;
    // The time of the last message shown; -1 gives the next one a time row.
    int64_t messageTimeIntervalTag = -1;

    // ui::TableViewDataSource, ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Dragging the messages puts the keyboard or panel away.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // ChatInputBarDelegate
    void inputBarDidSendText(const std::string& text) override;
    void inputBarDidSelectBigEmotion(const Emotion& emotion) override;
    void inputBarDidChangeHeight(double height) override;
    // ChatBarMoreViewDelegate
    bool answers(Item item) const override;
    void moreViewPhotoAction(ChatBarMoreView& moreView) override;
    void moreViewTakePicAction(ChatBarMoreView& moreView) override;
    void moreViewAudioCallAction(ChatBarMoreView& moreView) override;
    void moreViewVideoCallAction(ChatBarMoreView& moreView) override;
    // ui::ImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override;
    // chat::ChatListener
    // Kept for one update, made once the main queue has run what is waiting
    // (every delivery of this turn of the loop), before the next frame.
    void messagesDidReceive(const chat::MessageBatch& messages) override;
    void messageStatusDidChange(const chat::Message& message) override;

protected:
    friend struct MessageScreenTestAccess;
    ui::TableView& tableView() { return *m_tableView; }

    // nullopt-free: callers check the partner id first (see create in subclasses).
    MessageScreen(const std::string& conversationId, chat::ConversationType type);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The conversation as the store holds it (its extension) has arrived.
    virtual void conversationDidLoad() {}
    // The kit's questions to its delegate and data source, with the kit's own
    // answers. A model takes the message over (a text of megabytes is not
    // copied); nullptr leaves it to the kit's own model.
    virtual std::shared_ptr<MessageModel> modelForMessage(chat::Message&& message);
    virtual std::vector<EmotionSet> emotionSets();
    virtual fnd::Value extForBigEmotion(const Emotion& emotion);
    virtual bool isBigEmotionMessage(const chat::Message&) { return false; }
    virtual std::optional<Emotion> emotionForMessage(const chat::Message&) { return std::nullopt; }
    virtual bool canLongPressRow(long) { return false; }
    virtual bool didLongPressRow(long) { return false; }
    virtual void didSelectAvatar(const MessageModel&) {}

private:
    using SharedMessages = std::vector<std::shared_ptr<const chat::Message>>;
    // What a history read hands back: the messages for the models and a copy
    // for the rows and messsagesSource, both made on the history queue.
    struct History {
        std::vector<chat::Message> messages;
        SharedMessages source;
    };

    // Appends to `rows` the rows (without models) for `messages` (oldest
    // first, taken) with time rows by the marker, which moves on.
    static void appendRows(std::vector<MessageRow>& rows, SharedMessages& messages, int64_t& marker);
    // Appends rows for what arrived since the last update and for
    // `messages`, the newest with `newestModel` when one is made already.
    void appendMessages(SharedMessages messages, std::shared_ptr<MessageModel> newestModel = nullptr);
    std::shared_ptr<MessageModel> displayModel(chat::Message message);
    // Reads the conversation (made if absent) in the background.
    void loadConversation();
    // `latest`: the read asked for the newest messages, when none was shown.
    void showHistory(History history, bool latest);
    // Shows the deliveries kept since the last update.
    void showArrived();
    // Lays the time rows anew over the message rows and moves the marker to the last.
    void retimeRows();
    // The height of the rows above the message row that follows `skippedMessages` messages.
    double heightAboveFirstMessage(size_t skippedMessages = 0);
    void scrollToBottom();
    bool isScrolledToBottom() const;
    void longPressed(ui::LongPressGestureRecognizer& recognizer);
    void presentPicker(ui::ImagePickerSourceType source);
    void postCall(long type);
    std::shared_ptr<chat::ChatListener> listenerSelf();

    chat::Conversation m_conversation;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ChatInputBar> m_inputBar;
    bool m_showRefreshHeader = false;
    bool m_isViewVisible = false;
    double m_inputHeight = ChatInputBar::kBarHeight;
    bool m_loadingHistory = false;
    // Delivered for this conversation since the last update, oldest first,
    // each held with its delivery.
    SharedMessages m_arrived;
    bool m_updateScheduled = false;
};

// The text of a time row for a message at `milliseconds`: the time alone
// today, the month and day this year, the full date otherwise.
std::string messageTimeText(int64_t milliseconds, double now);
