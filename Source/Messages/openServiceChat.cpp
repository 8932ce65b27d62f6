#include "Messages/openServiceChat.h"

#include "Core/ServiceAccountFetch.h"
#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "Messages/ChatViewController.h"
#include "Messages/ServiceAccount.h"
#include "UI/NavigationController.h"

namespace {

constexpr const char* kNoServiceText = "暂时无法联系客服，请稍后再试";

struct Opening {
    bool animated = true;
    bool clearsFlagAfterPush = false;
    std::string projectName;
};

bool push(ui::ViewController& opener, const ServiceAccount& account, const Opening& opening)
{
    ui::NavigationController* navigation = opener.navigationController();
    if (!navigation) {
        fnd::log("chat: the opener has no navigation stack");
        helperTool::showMessage(kNoServiceText);
        return false;
    }
    auto chat = ChatViewController::create(account.serviceId, chat::ConversationType::Chat);
    if (!chat)
        return false;
    chat->setTitle(account.name);
    if (!opening.projectName.empty())
        chat->setProjectName(opening.projectName);
    opener.setHidesBottomBarWhenPushed(true);
    navigation->push(chat, opening.animated);
    if (opening.clearsFlagAfterPush)
        opener.setHidesBottomBarWhenPushed(false);
    return true;
}

// Whether `screen`, or the screen holding it, is the top of its navigation stack.
bool isShownOnTop(ui::ViewController& screen)
{
    ui::NavigationController* navigation = screen.navigationController();
    for (ui::ViewController* node = &screen; navigation && node; node = node->parentViewController())
        if (node == navigation->topViewController())
            return true;
    return false;
}

} // namespace

bool openServiceChat(ui::ViewController& opener, bool animated, bool clearsFlagAfterPush,
                     const std::string& projectName)
{
    Opening opening {animated, clearsFlagAfterPush, projectName};
    if (std::optional<ServiceAccount> account = ServiceAccount::stored())
        return push(opener, *account, opening);
    // The account comes with the dictionary that sign-in asks for: until it
    // has arrived, wait for that request (or ask anew) and open the chat then.
    fnd::log("chat: no customer-service account stored yet; asking for it");
    ServiceAccountFetch::fetch([weakOpener = opener.weak_from_this(), opening] {
        std::shared_ptr<ui::ViewController> screen = weakOpener.lock();
        if (!screen)
            return;
        std::optional<ServiceAccount> account = ServiceAccount::stored();
        if (!account) {
            fnd::log("chat: no customer-service account stored");
            helperTool::showMessage(kNoServiceText);
            return;
        }
        // The person went elsewhere meanwhile, or an earlier tap opened the chat.
        if (!isShownOnTop(*screen)) {
            fnd::log("chat: the opener is no longer on top; the chat is not opened");
            return;
        }
        push(*screen, *account, opening);
    });
    return false;
}
