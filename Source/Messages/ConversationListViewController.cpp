#include "Messages/ConversationListViewController.h"

#include "Foundation/Value.h"
#include "Graphics/Image.h"
#include "UI/TabBarController.h"

namespace {

constexpr size_t kMessagesTab = 2;

} // namespace

std::shared_ptr<ConversationListViewController> ConversationListViewController::create()
{
    return std::shared_ptr<ConversationListViewController>(new ConversationListViewController());
}

ConversationListViewController::ConversationListViewController()
{
    tabBarItem().setTitle("消息");
    tabBarItem().setImage(gfx::imageNamed("项目信息"));
    tabBarItem().setSelectedImage(gfx::imageNamed("笑脸"));
}

void ConversationListViewController::viewDidLoad()
{
    // No conversations are kept on this device yet, so nothing is unread.
    const long totalUnread = 0;
    ui::TabBarController* tabs = tabBarController();
    if (!tabs || tabs->viewControllers().size() <= kMessagesTab)
        return;
    tabs->viewControllers()[kMessagesTab]->tabBarItem().setBadgeValue(fnd::format("%ld", totalUnread));
}
