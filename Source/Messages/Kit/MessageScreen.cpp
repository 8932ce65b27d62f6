/*
 * Runs one conversation's chat screen. dataArray holds the table's rows, each a time text or a
 * shared message whose model modelAt makes on first use, and messsagesSource keeps the messages in
 * order. appendMessages is the path that adds to both, putting in time rows as it goes. Messages
 * arrive from sending, from loading and from the client listener, whose deliveries collect in
 * m_arrived and are shown in one main-loop pass. Virtual hooks let a subclass change models,
 * emoticon sets and long-press handling.
 */
#include "Messages/Kit/MessageScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "Chat/Client.h"
#include "Foundation/Clock.h"
#include "Foundation/Date.h"
#include "Foundation/DateFormatter.h"
#include "Foundation/Memory.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Messages/Kit/ChatDrafts.h"
#include "Messages/Kit/MessageCell.h"
#include "Messages/Kit/MessageLayout.h"
#include "Messages/Kit/MessageModel.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/RefreshHeader.h"

namespace {

const gfx::Color kTableColor = gfx::Color::rgb(240, 240, 240);

// Appends a message's row, with a time row before it when it lies more than
// the gap away from the marker, which then moves to it.
void appendMessageRow(std::vector<MessageRow>& rows, MessageRow row, int64_t& marker, double now)
{
    const int64_t timestamp = row.message->timestamp;
    // Marker is negative only before the first message. It moves only when a time row is added, so
    // the gap is measured from the last time row, not the last message. With a gap g, messages at
    // 0, 0.6g and 1.2g get a time row before the first and the third.
    if (marker < 0 || std::llabs(timestamp - marker) > MessageScreen::kTimeRowGapMs) {
        rows.push_back({messageTimeText(timestamp, now), nullptr});
        marker = timestamp;
    }
    rows.push_back(std::move(row));
}

} // namespace

std::string messageTimeText(int64_t milliseconds, double now)
{
    // Milliseconds become seconds; now is already in seconds.
    const fnd::Date date(static_cast<double>(milliseconds) / 1000);
    const fnd::Date today(now);
    const fnd::DateFormatter day("yyyy-MM-dd");
    // The same calendar day shows the time alone, the same year adds month and day, and anything
    // older adds the year too.
    if (day.stringFromDate(date) == day.stringFromDate(today))
        return fnd::DateFormatter("HH:mm").stringFromDate(date);
    if (fnd::DateFormatter("yyyy").stringFromDate(date) == fnd::DateFormatter("yyyy").stringFromDate(today))
        return fnd::DateFormatter("M月d日 HH:mm").stringFromDate(date);
    return fnd::DateFormatter("yyyy年M月d日 HH:mm").stringFromDate(date);
}

MessageScreen::MessageScreen(const std::string& conversationId, chat::ConversationType type)
{
    // Marked first, so the conversation read later counts no unread messages.
    chat::Client::shared().markAllMessagesAsRead(conversationId);
    m_conversation.conversationId = conversationId;
    m_conversation.type = type;
}

MessageScreen::~MessageScreen() = default;

std::shared_ptr<chat::ChatListener> MessageScreen::listenerSelf()
{
    // This is an aliasing pointer: it owns what fnd::strongRef(this) owns but points at the
    // ChatListener base, so the client is handed the screen itself as its listener.
    return std::shared_ptr<chat::ChatListener>(fnd::strongRef(this), static_cast<chat::ChatListener*>(this));
}

void MessageScreen::viewDidLoad()
{
    // Messages never hide under a translucent bar.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    const gfx::Rect bounds = view()->bounds();
    // The table fills the view above the input bar at its starting height; viewDidLayoutSubviews
    // later follows the bar's actual height.
    m_tableView = ui::TableView::create({0, 0, bounds.width(), bounds.height() - ChatInputBar::kBarHeight});
    m_tableView->setName("messageTable");
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(kTableColor);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setDataSource(fnd::weakRef(this));
    m_tableView->setDelegate(fnd::weakRef(this));
    view()->addSubview(m_tableView);
    // Bar type 0 is for a one-to-one chat and 1 for any other conversation.
    const long barType = m_conversation.type == chat::ConversationType::Chat ? 0 : 1;
    m_inputBar = ChatInputBar::create({0, bounds.height() - ChatInputBar::kBarHeight, bounds.width(),
                                       ChatInputBar::kBarHeight}, barType);
    m_inputBar->setDelegate(fnd::weakRef(this));
    m_inputBar->setMoreViewDelegate(fnd::weakRef(this));
    m_inputBar->setEmotionSets(emotionSets());
    // What was typed here and not sent when the chat was last left.
    m_inputBar->textView().setText(
        ChatDrafts::draft(chat::Client::shared().currentUsername(), m_conversation.conversationId));
    view()->addSubview(m_inputBar);
    chat::Client::shared().addListener(listenerSelf());
    loadConversation();
}

void MessageScreen::viewDidLayoutSubviews()
{
    // Layout can come before viewDidLoad has made the views, and then it does nothing.
    if (!m_tableView)
        return;
    const gfx::Rect bounds = view()->bounds();
    // The bar hangs from the bottom at m_inputHeight, and its top is clamped at 0 when the bar is
    // taller than the view.
    const double barTop = std::max(0.0, bounds.height() - m_inputHeight);
    m_inputBar->setFrame({0, barTop, bounds.width(), m_inputHeight});
    m_tableView->setFrame({0, 0, bounds.width(), barTop});
}

void MessageScreen::setShowRefreshHeader(bool shows)
{
    // The flag is kept, so a call before the table exists is not lost.
    m_showRefreshHeader = shows;
    if (!m_tableView)
        return;
    if (!shows) {
        m_tableView->setRefreshHeader(nullptr);
        return;
    }
    // The header holds the screen weakly, so a refresh after the screen is gone does nothing.
    m_tableView->setRefreshHeader(ui::RefreshHeader::create([weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            self->tableViewDidTriggerHeaderRefresh();
    }));
}

void MessageScreen::viewWillAppear(bool)
{
    m_isViewVisible = true;
    scrollToBottom();
}

void MessageScreen::viewWillDisappear(bool)
{
    m_isViewVisible = false;
    m_inputBar->endInput();
    // The unsent text is kept for this user and conversation, to be read back by viewDidLoad next
    // time.
    ChatDrafts::keep(chat::Client::shared().currentUsername(), m_conversation.conversationId,
                     m_inputBar->textView().text());
    chat::Client::shared().markAllMessagesAsRead(m_conversation.conversationId);
}

void MessageScreen::retimeRows()
{
    std::vector<MessageRow> rows;
    // All time rows are dropped and made again from the first message; moved rows keep their
    // models. The final marker is stored so later appends continue from it.
    int64_t marker = -1;
    const double now = fnd::Clock::current().now();
    for (MessageRow& row : dataArray)
        if (!row.isTime())
            appendMessageRow(rows, std::move(row), marker, now);
    dataArray = std::move(rows);
    messageTimeIntervalTag = marker;
}

double MessageScreen::heightAboveFirstMessage(size_t skippedMessages)
{
    if (!m_tableView)
        return 0;
    double height = 0;
    size_t passedMessages = 0;
    // This sums the heights of every row before the message at index skippedMessages among
    // messages, time rows included. Rows [T, M, M, T, M] with 2 skipped sum rows 0 to 3 and stop
    // at the third message.
    for (long row = 0; row < static_cast<long>(dataArray.size()); ++row) {
        if (!dataArray[static_cast<size_t>(row)].isTime()) {
            if (passedMessages == skippedMessages)
                break;
            ++passedMessages;
        }
        height += heightForRowAtIndexPath(*m_tableView, ui::IndexPath::forRow(row, 0));
    }
    return height;
}

void MessageScreen::appendRows(std::vector<MessageRow>& rows, SharedMessages& messages, int64_t& marker)
{
    // Grown as push_back would, so deliveries one after another stay linear.
    if (rows.capacity() < rows.size() + messages.size() + 1)
        rows.reserve(std::max(2 * rows.capacity(), rows.size() + messages.size() + 1));
    const double now = fnd::Clock::current().now();
    // Each pointer is moved out, leaving the caller's vector holding nulls.
    for (std::shared_ptr<const chat::Message>& message : messages)
        appendMessageRow(rows, {"", std::move(message), nullptr}, marker, now);
}

MessageModel& MessageScreen::modelAt(size_t row)
{
    MessageRow& held = dataArray[row];
    // The model is made on first use, by the cell or by a height query.
    if (!held.model)
        held.model = displayModel(*held.message);
    return *held.model;
}

std::shared_ptr<MessageModel> MessageScreen::displayModel(chat::Message message)
{
    // modelForMessage is a hook; the kit's version below wraps the message in a plain model.
    std::shared_ptr<MessageModel> model = modelForMessage(std::move(message));
    // A subclass that gives no model leaves the message to the kit's own.
    if (!model)
        model = MessageScreen::modelForMessage(std::move(message));
    // A big emoticon message has its emoticon attached here, which the layout then shows as a
    // picture.
    if (isBigEmotionMessage(model->message))
        model->bigEmotion = emotionForMessage(model->message);
    return model;
}

void MessageScreen::addMessageToDataSource(chat::Message message)
{
    // Shown at once, so its model is made now and takes the message over (a
    // text of megabytes is not copied again); the row shares the model's message.
    std::shared_ptr<MessageModel> model = displayModel(std::move(message));
    // The pointer shares the model's ownership, and passing the model lets appendMessages attach
    // it to the last row, which is this message's row.
    appendMessages({std::shared_ptr<const chat::Message>(model, &model->message)}, model);
}

void MessageScreen::addMessagesToDataSource(std::vector<chat::Message> messages)
{
    // One shared batch owns all the messages; each pointer aliases one element, so the batch stays
    // alive while any row still refers to it.
    auto batch = std::make_shared<const std::vector<chat::Message>>(std::move(messages));
    SharedMessages shared;
    shared.reserve(batch->size());
    for (const chat::Message& message : *batch)
        shared.emplace_back(batch, &message);
    appendMessages(std::move(shared));
}

void MessageScreen::appendMessages(SharedMessages messages, std::shared_ptr<MessageModel> newestModel)
{
    // An empty call flushes whatever has arrived. Otherwise the arrived messages go first, ahead
    // of the new ones, as they came earlier.
    if (messages.empty()) {
        messages.swap(m_arrived);
    } else if (!m_arrived.empty()) {
        messages.insert(messages.begin(), std::make_move_iterator(m_arrived.begin()),
                        std::make_move_iterator(m_arrived.end()));
        m_arrived.clear();
    }
    if (messages.empty())
        return;
    // The messages are copied into messsagesSource before appendRows moves them out; in the other
    // order, the source would get null pointers.
    messsagesSource.insert(messsagesSource.end(), messages.begin(), messages.end());
    const long firstRow = static_cast<long>(dataArray.size());
    appendRows(dataArray, messages, messageTimeIntervalTag);
    if (newestModel)
        dataArray.back().model = std::move(newestModel);
    if (!m_tableView)
        return;
    std::vector<ui::IndexPath> added;
    added.reserve(dataArray.size() - static_cast<size_t>(firstRow));
    for (long row = firstRow; row < static_cast<long>(dataArray.size()); ++row)
        added.push_back(ui::IndexPath::forRow(row, 0));
    // Only the new rows are inserted, so rows already shown are not reloaded.
    m_tableView->insertRowsAtIndexPaths(added, ui::TableViewRowAnimation::None);
    scrollToBottom();
}

void MessageScreen::sendTextMessage(const std::string& text, const fnd::Value& ext)
{
    chat::Client& client = chat::Client::shared();
    chat::Message message = client.makeMessage(m_conversation.conversationId, m_conversation.type,
                                               chat::MessageBody::makeText(text), ext);
    // The message returned by sendMessage is the one shown.
    addMessageToDataSource(client.sendMessage(std::move(message)));
}

void MessageScreen::scrollToBottom()
{
    if (!m_tableView || dataArray.empty())
        return;
    // Laying out first makes the content size include rows just inserted, so the scroll reaches
    // the real last row.
    m_tableView->layoutIfNeeded();
    m_tableView->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(dataArray.size()) - 1, 0),
                                        ui::TableViewScrollPosition::Bottom, false);
}

long MessageScreen::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> MessageScreen::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath)
{
    // An index outside the rows gets an empty cell rather than a read past the end.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray.size()))
        return ui::TableViewCell::create();
    const MessageRow& row = dataArray[static_cast<size_t>(indexPath.row)];
    const double width = tableView.frame().width();
    if (row.isTime()) {
        auto cell = tableView.dequeueReusableCell<MessageTimeCell>(MessageTimeCell::kIdentifier);
        cell->setFrame({0, 0, width, MessageTimeCell::kHeight});
        cell->setTime(row.time);
        return cell;
    }
    auto cell = tableView.dequeueReusableCell<MessageCell>(MessageCell::kIdentifier);
    // This fills row.model when it is still empty, before setModel reads it.
    modelAt(static_cast<size_t>(indexPath.row));
    cell->setModel(row.model, width);
    cell->addGestureRecognizer(ui::LongPressGestureRecognizer::create(fnd::weakRef(this), &MessageScreen::longPressed));
    std::weak_ptr<MessageScreen> weak = fnd::weakRef(this);
    cell->onResend = [weak](MessageCell& pressed) {
        auto self = weak.lock();
        if (!self || !pressed.model())
            return;
        // A message the client no longer has (signed out meanwhile) keeps its mark.
        if (!chat::Client::shared().resendMessage(pressed.model()->message.messageId))
            return;
        // The row shows as sending again at once, and the reload makes the cell start its spinner.
        pressed.model()->message.status = chat::MessageStatus::Delivering;
        self->m_tableView->reloadData();
    };
    cell->onAvatar = [weak](MessageCell& pressed) {
        if (auto self = weak.lock(); self && pressed.model())
            self->didSelectAvatar(*pressed.model());
    };
    return cell;
}

double MessageScreen::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray.size()))
        return 0;
    const MessageRow& row = dataArray[static_cast<size_t>(indexPath.row)];
    if (row.isTime())
        return MessageTimeCell::kHeight;
    // The same cached layout the cell draws from, at the table's width, gives the height.
    return MessageLayout::cached(modelAt(static_cast<size_t>(indexPath.row)), tableView.frame().width()).height;
}

void MessageScreen::scrollViewWillBeginDragging(ui::ScrollView&)
{
    // Starting to drag the table ends any typing, so the keyboard or panel gives way.
    if (m_inputBar)
        m_inputBar->endInput();
}

void MessageScreen::longPressed(ui::LongPressGestureRecognizer& recognizer)
{
    // Only the start of a long press counts, so one press acts once.
    if (recognizer.state() != ui::GestureState::Began || !m_tableView)
        return;
    auto* cell = dynamic_cast<ui::TableViewCell*>(recognizer.view());
    std::optional<ui::IndexPath> path = cell ? m_tableView->indexPathForCell(*cell) : std::nullopt;
    if (path && canLongPressRow(path->row))
        didLongPressRow(path->row);
}

void MessageScreen::inputBarDidSendText(const std::string& text) { sendTextMessage(text); }

void MessageScreen::inputBarDidSelectBigEmotion(const Emotion& emotion)
{
    sendTextMessage(emotion.name, extForBigEmotion(emotion));
}

void MessageScreen::inputBarDidChangeHeight(double height)
{
    // The height is stored even before the view loads, and viewDidLayoutSubviews uses it later.
    m_inputHeight = height;
    if (!isViewLoaded() || !m_tableView)
        return;
    // A person reading the newest message keeps it in view; one reading older
    // messages keeps them where they are.
    const bool wasAtBottom = isScrolledToBottom();
    viewDidLayoutSubviews();
    if (wasAtBottom) {
        scrollToBottom();
        return;
    }
    const gfx::Point offset = m_tableView->contentOffset();
    // The larger of the two offsets covers content shorter than the table, whose maximum offset
    // can be below its minimum. The offset is pulled back only when a shorter table would leave it
    // past the end.
    const double highest = std::max(m_tableView->minimumContentOffset().y, m_tableView->maximumContentOffset().y);
    if (offset.y > highest)
        m_tableView->setContentOffset({offset.x, highest});
}

bool MessageScreen::isScrolledToBottom() const
{
    // Half a point of slack for offsets that went through fractional row heights.
    return m_tableView->contentOffset().y >= m_tableView->maximumContentOffset().y - 0.5;
}

bool MessageScreen::answers(Item item) const
{
    // The calls only for a one-to-one conversation, as the panel offers them.
    return item == Item::Photo || item == Item::TakePicture || m_conversation.type == chat::ConversationType::Chat;
}

void MessageScreen::moreViewPhotoAction(ChatBarMoreView&) { presentPicker(ui::ImagePickerSourceType::PhotoLibrary); }

void MessageScreen::moreViewTakePicAction(ChatBarMoreView&) { presentPicker(ui::ImagePickerSourceType::Camera); }

// Type 0 asks for an audio call and 1 for a video call, posted with the conversation id as
// chatter.
void MessageScreen::moreViewAudioCallAction(ChatBarMoreView&) { postCall(0); }

void MessageScreen::moreViewVideoCallAction(ChatBarMoreView&) { postCall(1); }

void MessageScreen::presentPicker(ui::ImagePickerSourceType source)
{
    m_inputBar->endInput();
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(source);
    picker->setDelegate(fnd::weakRef(this));
    present(picker, true);
}

void MessageScreen::postCall(long type)
{
    m_inputBar->endInput();
    fnd::NotificationCenter::defaultCenter().post(
        kCallNotification, nullptr, fnd::Value{{"chatter", m_conversation.conversationId}, {"type", type}});
}

void MessageScreen::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info)
{
    // The picker is dismissed even when no image or body comes of it, in which case nothing is
    // sent.
    picker.dismiss(true);
    // The edited image is preferred over the original.
    const gfx::ImagePtr image = info.editedImage ? info.editedImage : info.originalImage;
    chat::Client& client = chat::Client::shared();
    std::optional<chat::MessageBody> body = image ? client.imageBody(*image) : std::nullopt;
    if (!body)
        return;
    addMessageToDataSource(client.sendMessage(
        client.makeMessage(m_conversation.conversationId, m_conversation.type, std::move(*body))));
}

void MessageScreen::messagesDidReceive(const chat::MessageBatch& messages)
{
    // A delivery of thousands in one allocation, growing as push_back would;
    // each message is held with its delivery, not copied.
    if (m_arrived.capacity() < m_arrived.size() + messages->size())
        m_arrived.reserve(std::max(2 * m_arrived.capacity(), m_arrived.size() + messages->size()));
    // Only this conversation's messages are kept, each as a pointer aliasing its element of the
    // delivery.
    for (const chat::Message& message : *messages)
        if (message.conversationId == m_conversation.conversationId)
            m_arrived.emplace_back(messages, &message);
    // One main-loop pass is scheduled per burst; later deliveries before it runs only add to
    // m_arrived.
    if (m_arrived.empty() || m_updateScheduled)
        return;
    m_updateScheduled = true;
    fnd::RunLoop::main().async([weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            self->showArrived();
    });
}

void MessageScreen::showArrived()
{
    // The flag is cleared first, so a delivery during this pass schedules another.
    m_updateScheduled = false;
    if (m_arrived.empty())
        return;
    // Arrived messages are marked read only while the screen is visible; viewWillDisappear marks
    // the rest.
    if (m_isViewVisible) {
        std::vector<std::string> arrivedIds;
        arrivedIds.reserve(m_arrived.size());
        for (const std::shared_ptr<const chat::Message>& message : m_arrived)
            arrivedIds.push_back(message->messageId);
        chat::Client::shared().markMessagesAsRead(m_conversation.conversationId, std::move(arrivedIds));
    }
    appendMessages({});
}

void MessageScreen::messageStatusDidChange(const chat::Message& message)
{
    // Only the first row with the message's id is updated.
    for (MessageRow& row : dataArray) {
        if (row.isTime() || row.message->messageId != message.messageId)
            continue;
        if (!row.model) {
            // Not shown yet: its model, when made, starts from the new state.
            row.message = std::make_shared<const chat::Message>(message);
            return;
        }
        row.model->message.status = message.status;
        row.model->message.body = message.body;
        // The layout is reset because a new body can change the bubble's size; the reload redraws
        // both the size and the state.
        row.model->layout.reset();
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
}

std::shared_ptr<MessageModel> MessageScreen::modelForMessage(chat::Message&& message)
{
    return std::make_shared<MessageModel>(std::move(message));
}

std::vector<EmotionSet> MessageScreen::emotionSets() { return {}; }

fnd::Value MessageScreen::extForBigEmotion(const Emotion& emotion)
{
    // The ext carries the emoticon's id and a big-emoticon flag along with the text message that
    // sends it.
    return fnd::Value{{kEmotionIdKey, emotion.emotionId}, {kBigEmotionKey, true}};
}
