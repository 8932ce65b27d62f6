/*
 * Builds the chat screen on top of the kit's MessageScreen. Creation rejects an empty partner, and
 * the constructor indexes the big emoticons by id. viewDidLoad reads the senders before the base
 * class loads, then sets the shared cell look, the bar buttons, the call observer, the first
 * header refresh and the greeting. modelForMessage turns each delivered message into a row model
 * from the senders cached by readSenders, which runs again at each appearance. emotionSets builds
 * the ids that emotionForMessage later finds in emotionDic, and a chat room's screen leaves the
 * room in the background when it is destroyed.
 */
#include "Messages/ChatViewController.h"

#include "Chat/Client.h"
#include "Core/BackNavigation.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "Graphics/GlyphPreparation.h"
#include "Graphics/Image.h"
#include "Messages/Kit/ChatInputBar.h"
#include "Messages/Kit/MessageCell.h"
#include "Messages/Kit/MessageCellLook.h"
#include "Messages/Kit/MessageLayout.h"
#include "Messages/Kit/MessageModel.h"
#include "Messages/ServiceAccount.h"
#include "Services/Analytics.h"
#include "UI/AlertController.h"
#include "UI/BarButtonItem.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace {

// These picture names serve both prepareFirstShowing and the screen itself, so the pictures
// decoded ahead of time are the ones the bubbles and the delete-all button later use.
constexpr const char* kSenderBubble = "chat_sender_bg";
constexpr const char* kReceiverBubble = "chat_receiver_bg";
constexpr const char* kDeleteAllPicture = "消息收藏删除";
// The user's own avatar while they have no portrait.
constexpr const char* kOwnAvatar = "团队头像";
// What the times between messages are written with (messageTimeText).
constexpr const char* kTimeCharacters = "0123456789: 年月日";

// Sixteen pictures, numbered from 1 in emotionSets: the n-th gets the id prefix plus 1000+n, so
// icon_002 becomes lj1001 with cover icon_002_cover, and icon_040 becomes lj1016.
const char* const kBigEmoticonImages[] = {"icon_002", "icon_007", "icon_010", "icon_012", "icon_013", "icon_018",
                                          "icon_019", "icon_020", "icon_021", "icon_022", "icon_024", "icon_027",
                                          "icon_029", "icon_030", "icon_035", "icon_040"};

// Leaves a chat room off the main thread; a failure is told on the main queue.
void leaveChatRoomLater(const std::string& roomId)
{
    // Runs on a global queue, so the client call does not hold up the main thread. roomId is
    // captured by value because the destructor that asks for this is finished long before the task
    // runs.
    fnd::DispatchQueue::global().async([roomId] {
        chat::Result result = chat::Client::shared().leaveChatRoom(roomId);
        // A successful leave is silent; only a failure produces an alert.
        if (result.ok())
            return;
        const std::string message =
            fnd::format("Leave chatroom '%s' failed [%s]", roomId.c_str(), result.error().description.c_str());
        // The alert is posted back to the main run loop. It appears only if a key window with a
        // root controller exists at that moment; otherwise the failure is dropped.
        fnd::RunLoop::main().postFromAnyThread([message] {
            ui::Window* window = ui::Window::keyWindow();
            if (!window || !window->rootViewController())
                return;
            auto alert = ui::AlertController::create("Error", message);
            alert->addAction({"确定", ui::AlertActionStyle::Cancel, {}});
            window->rootViewController()->present(alert, true);
        });
    });
}

} // namespace

std::shared_ptr<ChatViewController> ChatViewController::create(const std::string& conversationChatter,
                                                                chat::ConversationType type)
{
    // An empty partner id yields nullptr, and callers such as the conversation list check for it
    // before pushing.
    if (conversationChatter.empty())
        return nullptr;
    return std::shared_ptr<ChatViewController>(new ChatViewController(conversationChatter, type));
}

void ChatViewController::prepareFirstShowing()
{
    // This is static, so it can run before any chat exists. The pictures listed are the ones the
    // first chat screen shows: its bar, its bubbles and both fallback avatars.
    gfx::preparePicturesNamed({ChatInputBar::kFacePicture, ChatInputBar::kMorePicture, kDeleteAllPicture, kSenderBubble,
                               kReceiverBubble, MessageCell::kDefaultAvatar, kOwnAvatar});
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // With no stored user the nickname is empty, which keeps the glyph lists valid.
    const std::string nickname = user ? user->nickname : "";
    // Each entry pairs a font with the texts drawn in it. The greeting is prepared with an empty
    // project name because the project is only known once a chat is opened.
    gfx::prepareGlyphs({{ui::NavigationBar::kTitleFont, {kServiceTitle}},
                        {gfx::Font::system(MessageLayout::kTextFontSize), {fnd::format(kGreeting, nickname.c_str(), "")}},
                        {gfx::Font::system(MessageCell::kNameFontSize), {nickname, kServiceTitle}},
                        {gfx::Font::system(MessageTimeCell::kFontSize), {kTimeCharacters}}},
                       ui::Screen::main().scale(), {});
}

ChatViewController::ChatViewController(const std::string& conversationChatter, chat::ConversationType type)
    : MessageScreen(conversationChatter, type)
{
    // Only the Gif set goes into emotionDic, keyed by emotion id, so that emotionForMessage can
    // find a big emoticon's pictures. Plain emoji are not indexed.
    for (const EmotionSet& set : emotionSets())
        if (set.kind == EmotionKind::Gif)
            for (const Emotion& emotion : set.emotions)
                emotionDic[emotion.emotionId] = emotion;
}

ChatViewController::~ChatViewController()
{
    // Only chat rooms are left. The leave is asynchronous, so the destructor does not wait for the
    // client.
    if (conversation().type == chat::ConversationType::ChatRoom)
        leaveChatRoomLater(conversation().conversationId);
}

void ChatViewController::readSenders()
{
    m_user = ZVUser::getPersonDetail();
    m_serviceAccount = ServiceAccount::stored();
    m_ownAvatar = gfx::imageNamed(kOwnAvatar);
}

void ChatViewController::viewDidLoad()
{
    // The senders are read before the base class loads, so any row the base builds during load
    // through modelForMessage already finds m_user and m_serviceAccount set.
    readSenders();
    MessageScreen::viewDidLoad();
    setShowRefreshHeader(true);
    view()->setBackgroundColor(gfx::Color::white());
    applyLook();
    setupBarButtons();
    // The token is kept in m_callObserver. The handler only marks the view as not visible.
    m_callObserver = fnd::NotificationCenter::defaultCenter().addObserver(
        kCallNotification, nullptr, fnd::weakMethod(this, &ChatViewController::handleCallNotification));
    // History is requested first, then the greeting is sent; the greeting does nothing when there
    // is no project name.
    tableViewDidTriggerHeaderRefresh();
    sendGreeting();
    // The service's title is for the service's chat; another partner shows its own id.
    if (conversation().type == chat::ConversationType::Chat)
        navigationItem().setTitle(isServiceConversation() ? kServiceTitle : conversation().conversationId);
    else
        navigationItem().setTitle(title());
}

void ChatViewController::applyLook()
{
    // This writes the shared MessageCellLook, so the bubbles, caps, voice frames and avatar size
    // apply to every message cell drawn afterwards, not only to this screen's cells. Each voice
    // list starts with the full frame, followed by four animation frames.
    MessageCellLook& look = MessageCellLook::shared();
    look.senderBubble = kSenderBubble;
    look.senderLeftCap = 5;
    look.senderTopCap = 35;
    look.receiverBubble = kReceiverBubble;
    look.receiverLeftCap = 35;
    look.receiverTopCap = 35;
    look.senderVoiceFrames = {"chat_sender_audio_playing_full", "chat_sender_audio_playing_000",
                              "chat_sender_audio_playing_001", "chat_sender_audio_playing_002",
                              "chat_sender_audio_playing_003"};
    look.receiverVoiceFrames = {"chat_receiver_audio_playing_full", "chat_receiver_audio_playing000",
                                "chat_receiver_audio_playing001", "chat_receiver_audio_playing002",
                                "chat_receiver_audio_playing003"};
    look.avatarSize = 40;
    look.avatarCornerRadius = 20;
    // This only affects extras panels created after this call; panels that already exist keep
    // their color.
    ChatBarMoreView::setDefaultBackgroundColor(HouseColors::chatPanel);
}

void ChatViewController::setupBarButtons()
{
    // The bar button closures hold only a weak reference, so a tap arriving after the screen is
    // gone does nothing.
    std::weak_ptr<ChatViewController> weak = fnd::weakRef(this);
    if (conversation().type == chat::ConversationType::Chat) {
        // One-to-one chats get the 24×24 delete-all button, which asks before clearing.
        navigationItem().setRightBarButtonItem(pictureBarItem(kDeleteAllPicture, "deleteAllMessages", [weak] {
            if (auto self = weak.lock())
                self->deleteAllMessages();
        }, {24, 24}));
    } else {
        // Group and room chats get a 60×44 button that only ends editing in the view; it opens
        // nothing.
        navigationItem().setRightBarButtonItem(pictureBarItem("group_detail", "groupDetail", [weak] {
            if (auto self = weak.lock())
                self->view()->endEditing(true);
        }, {60, 44}));
    }
    setNaviBackItem(*this, fnd::weakMethod(this, &ChatViewController::back));
}

void ChatViewController::sendGreeting()
{
    // With projectName "" nothing is sent.
    if (m_projectName.empty())
        return;
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // Without a nickname the greeting leaves its place empty rather than print a placeholder.
    const std::string nickname = user ? user->nickname : "";
    // For nickname "Li" and project "A" the text becomes "您好 Li 正在与您沟通 A". It is sent as an
    // ordinary text message from the user.
    sendTextMessage(fnd::format(kGreeting, nickname.c_str(), m_projectName.c_str()));
}

bool ChatViewController::isServiceConversation() const
{
    // This reads the stored account afresh rather than m_serviceAccount. With no stored account
    // the answer is false, and the title then falls back to the partner id.
    std::optional<ServiceAccount> account = ServiceAccount::stored();
    return account && account->serviceId == conversation().conversationId;
}

void ChatViewController::viewWillAppear(bool animated)
{
    MessageScreen::viewWillAppear(animated);
    // The senders are read again on each appearance, so a new portrait or a new service account
    // since the last showing reaches the rows built from now on.
    readSenders();
    // The event fires on every appearance, including a return from a pushed screen.
    svc::Analytics::shared().event("CustomerServices");
    setHidesBottomBarWhenPushed(true);
    showGroupSubject();
}

void ChatViewController::conversationDidLoad() { showGroupSubject(); }

void ChatViewController::showGroupSubject()
{
    if (conversation().type != chat::ConversationType::GroupChat)
        return;
    // The subject comes from the conversation's ext under "subject". A missing or empty subject
    // keeps the title set in viewDidLoad.
    const std::string subject = fnd::displayText(fnd::at(conversation().ext, "subject"));
    if (!subject.empty())
        navigationItem().setTitle(subject);
}

void ChatViewController::viewDidDisappear(bool animated)
{
    MessageScreen::viewDidDisappear(animated);
    setHidesBottomBarWhenPushed(false);
}

void ChatViewController::back()
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}

void ChatViewController::handleCallNotification(const fnd::Notification&)
{
    // No call is placed; the chat only stops counting itself as seen.
    setIsViewVisible(false);
}

std::shared_ptr<MessageModel> ChatViewController::modelForMessage(chat::Message&& taken)
{
    auto model = std::make_shared<MessageModel>(std::move(taken));
    const chat::Message& message = model->message;
    model->failImageName = "imageDownloadFail";
    if (chat::Client::shared().currentUsername() == message.from) {
        // Without a stored user the name is empty. The bundled avatar is used when there is no
        // user or the user's tiny portrait is empty.
        model->nickname = m_user ? m_user->nickname : "";
        if (m_user && !m_user->tinyHeadPortrait.empty())
            model->avatarURL = m_user->tinyHeadPortrait;
        else
            model->avatarImage = m_ownAvatar;
        return model;
    }
    // The service's name and picture belong to the service's messages only.
    if (m_serviceAccount && m_serviceAccount->serviceId == message.from) {
        model->nickname = m_serviceAccount->name;
        model->avatarURL = m_serviceAccount->avatar;
    } else {
        // Anyone who is neither the user nor the stored service account is shown by their raw
        // sender id and gets no avatar.
        model->nickname = message.from;
    }
    return model;
}

std::vector<EmotionSet> ChatViewController::emotionSets()
{
    // Plain set, 3 rows of 7: one emotion per kit emoji, whose id and both pictures are the emoji
    // itself. Its tab shows the first emoji, or nothing if the kit has none.
    EmotionSet plain;
    plain.rows = 3;
    plain.columns = 7;
    plain.kind = EmotionKind::Plain;
    for (const std::string& emoji : kitEmojis())
        plain.emotions.push_back({emoji, "", emoji, emoji, "", EmotionKind::Plain});
    plain.tabImage = plain.emotions.empty() ? "" : plain.emotions.front().emotionId;

    EmotionSet big;
    big.rows = 2;
    big.columns = 4;
    big.kind = EmotionKind::Gif;
    big.tabImage = "icon_002_cover";
    // The counter starts at 1 so that the ids run lj1001 to lj1016 and the names run [示例1] to
    // [示例16].
    int number = 1;
    for (const char* image : kBigEmoticonImages) {
        big.emotions.push_back({fnd::format("%s%d", kEmotionIdPrefix, 1000 + number), fnd::format("[示例%d]", number),
                                std::string(image) + "_cover", image, "", EmotionKind::Gif});
        ++number;
    }
    return {plain, big};
}

bool ChatViewController::isBigEmotionMessage(const chat::Message& message)
{
    // Any non-null value under the big-emotion key marks the message, whatever that value is.
    return !fnd::at(message.ext, kBigEmotionKey).is_null();
}

std::optional<Emotion> ChatViewController::emotionForMessage(const chat::Message& message)
{
    const std::string emotionId = fnd::displayText(fnd::at(message.ext, kEmotionIdKey));
    // Only the screen's own table names pictures; an unknown id shows no picture.
    auto found = emotionDic.find(emotionId);
    if (found != emotionDic.end())
        return found->second;
    // An unknown id still yields a Gif emotion carrying only that id, so this override returns a
    // value for every message it is asked about.
    return Emotion{emotionId, "", "", "", "", EmotionKind::Gif};
}
