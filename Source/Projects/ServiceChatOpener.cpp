/*
 * Opens a chat with the customer service account kept in the user defaults under "huanxinVO". The
 * opener reads the partner's id and name from that record, builds a greeting about the project and
 * pushes the chat screen on the caller's navigation controller; the chat screen shows the greeting
 * as one white bubble when its view loads.
 */
#include "Projects/ServiceChatOpener.h"

#include "Core/CustomLabel.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Core/personLog.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/Value.h"
#include "UI/NavigationController.h"

namespace {

std::string greetingAbout(const std::string& projectName)
{
    // With no project name there is no greeting, and the chat screen then shows only its
    // background.
    if (projectName.empty())
        return {};
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // Without user details the nickname part is empty, so the greeting has two spaces after 您好.
    return "您好 " + (user ? user->nickname : std::string()) + " 正在与您沟通 " + projectName;
}

} // namespace

void openServiceChatAbout(ui::ViewController& from, const std::string& projectName)
{
    const fnd::Value account = fnd::UserDefaults::standard().objectForKey("huanxinVO");
    const std::string partner = fnd::displayText(fnd::at(account, "service_id"));
    // An account record without a service_id gives the empty text, and then only a message is
    // shown and nothing is pushed.
    if (partner.empty()) {
        helperTool::showMessage("暂时无法联系客服");
        return;
    }
    ui::NavigationController* navigation = from.navigationController();
    // Without a navigation controller there is nowhere to push the chat, so nothing opens and no
    // message is shown.
    if (!navigation)
        return;
    auto chat = ServiceChatStandIn::create(partner, greetingAbout(projectName));
    chat->setTitle(fnd::displayText(fnd::at(account, "service_name")));
    chat->setHidesBottomBarWhenPushed(true);
    navigation->push(chat, true);
}

std::shared_ptr<ServiceChatStandIn> ServiceChatStandIn::create(std::string partner, std::string greeting)
{
    return std::shared_ptr<ServiceChatStandIn>(new ServiceChatStandIn(std::move(partner), std::move(greeting)));
}

ServiceChatStandIn::ServiceChatStandIn(std::string partner, std::string greeting)
    : m_partner(std::move(partner))
    , m_greeting(std::move(greeting))
{
}

void ServiceChatStandIn::viewDidLoad()
{
    setTitle("岚鲸小秘书");
    view()->setBackgroundColor(gfx::Color::rgb(239, 239, 239));
    if (m_greeting.empty())
        return;
    // The bubble starts 16 from the top and left and is 32 narrower than the screen; its zero
    // height is replaced by sizeToFit.
    auto message = CustomLabel::create({16, 16, screenWidth() - 32, 0});
    message->setTextFont(14);
    message->setTextColorWithR(51, 51, 51, 1);
    message->setText(m_greeting);
    message->setBackgroundColor(gfx::Color::white());
    message->setCornerRadius(5);
    message->sizeToFit();
    view()->addSubview(message);
}
