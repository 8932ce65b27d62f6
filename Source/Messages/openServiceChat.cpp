#include "Messages/openServiceChat.h"

#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "Messages/ChatViewController.h"
#include "Messages/ServiceAccount.h"
#include "UI/NavigationController.h"

namespace {

constexpr const char* kNoServiceText = "暂时无法联系客服，请稍后再试";

} // namespace

bool openServiceChat(ui::ViewController& opener, bool animated, bool clearsFlagAfterPush,
                     const std::string& projectName)
{
    std::optional<ServiceAccount> account = ServiceAccount::stored();
    ui::NavigationController* navigation = opener.navigationController();
    if (!account || !navigation) {
        fnd::log(account ? "chat: the opener has no navigation stack" : "chat: no customer-service account stored");
        helperTool::showMessage(kNoServiceText);
        return false;
    }
    auto chat = ChatViewController::create(account->serviceId, chat::ConversationType::Chat);
    if (!chat)
        return false;
    chat->setTitle(account->name);
    if (!projectName.empty())
        chat->setProjectName(projectName);
    opener.setHidesBottomBarWhenPushed(true);
    navigation->push(chat, animated);
    if (clearsFlagAfterPush)
        opener.setHidesBottomBarWhenPushed(false);
    return true;
}
