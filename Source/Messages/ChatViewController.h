#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "Messages/Kit/MessageScreen.h"
#include "Messages/ServiceAccount.h"
#include "UI/MenuController.h"

class personLog;

// The chat with the customer-service account (or, opened from the messages
// tab, any conversation): the kit's message screen with the application's
// title and bar buttons, the names and pictures on the messages, the greeting
// naming the project the user came from, the big emoticons, the long-press
// menu, clearing, and the usage event "CustomerServices" on every appearance.
// Every customer-service button opens it through openServiceChat().
class ChatViewController : public MessageScreen {
public:
    static constexpr const char* kServiceTitle = "岚鲸小秘书";
    static constexpr const char* kGreeting = "您好 %s 正在与您沟通 %s";
    static constexpr const char* kEmotionIdPrefix = "lj";

    // nullptr for an empty partner id: there is no chat without a partner.
    static std::shared_ptr<ChatViewController> create(const std::string& conversationChatter,
                                                      chat::ConversationType type);
    ~ChatViewController() override;

    // Readies in the background what the chat shows when it opens: the
    // pictures decoded (its bar, its bubbles, the avatars shown without a
    // portrait) and the glyphs drawn of the service's title, the user's and
    // the service's names, the greeting's words and the times. The messages
    // tab asks for it when it is made, with the tab bar: it and the
    // customer-service buttons open the chat.
    static void prepareFirstShowing();

    const std::string& projectName() const { return m_projectName; }
    void setProjectName(const std::string& projectName) { m_projectName = projectName; }

    // The right bar button of a one-to-one chat: asks, then empties the conversation.
    void deleteAllMessages();
    // The left bar button "navi返回".
    void back();
    // The long-press menu's items.
    void copyMenuAction();
    void deleteMenuAction();
    void transpondMenuAction();
    void handleCallNotification(const fnd::Notification& notification);

    // The big emoticons of the second set, by id.
    std::map<std::string, Emotion> emotionDic;
    bool isPlayingAudio = false;

protected:
    ChatViewController(const std::string& conversationChatter, chat::ConversationType type);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void conversationDidLoad() override;
    std::shared_ptr<MessageModel> modelForMessage(chat::Message&& message) override;
    std::vector<EmotionSet> emotionSets() override;
    bool isBigEmotionMessage(const chat::Message& message) override;
    std::optional<Emotion> emotionForMessage(const chat::Message& message) override;
    bool canLongPressRow(long) override { return true; }
    bool didLongPressRow(long row) override;

private:
    void setupBarButtons();
    void applyLook();
    void sendGreeting();
    // A group's subject, once the stored conversation is read, titles its chat.
    void showGroupSubject();
    // Reads who the rows name (the stored user and customer-service account)
    // when the screen loads and at every appearance, so that a delivery of
    // thousands does not read them again for every message.
    void readSenders();
    // Whether the conversation is the stored customer-service account's.
    bool isServiceConversation() const;
    const ui::MenuItem& copyMenuItem();
    const ui::MenuItem& deleteMenuItem();
    const ui::MenuItem& transpondMenuItem();
    ui::MenuItem menuItem(const char* key, void (ChatViewController::*action)());

    std::string m_projectName;
    std::optional<ui::MenuItem> m_copyMenuItem;
    std::optional<ui::MenuItem> m_deleteMenuItem;
    std::optional<ui::MenuItem> m_transpondMenuItem;
    fnd::ObserverToken m_callObserver;
    std::shared_ptr<personLog> m_user;
    std::optional<ServiceAccount> m_serviceAccount;
    gfx::ImagePtr m_ownAvatar;
};
