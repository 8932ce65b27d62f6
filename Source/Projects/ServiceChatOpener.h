#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"

// The one way the projects' screens open the chat with the customer-service
// account (the dictionary stored under "huanxinVO"), about a project.
//
// Pushes the chat, animated, with the tab bar out of sight. With a project
// name the chat greets the account with "您好 %@ 正在与您沟通 %@" (the
// signed-in user's nickname and the project's name), each time it is opened.
// Without a stored account (no "service_id") nothing opens and a short toast
// says so.
void openServiceChatAbout(ui::ViewController& from, const std::string& projectName);

// The chat screen until the messages' own opens here: titled "岚鲸小秘书",
// it keeps its partner and the greeting it would send.
class ServiceChatStandIn : public ui::ViewController {
public:
    static std::shared_ptr<ServiceChatStandIn> create(std::string partner, std::string greeting);

    const std::string& partner() const { return m_partner; }
    // Empty when there is none to send.
    const std::string& greeting() const { return m_greeting; }

protected:
    ServiceChatStandIn(std::string partner, std::string greeting);
    void viewDidLoad() override;

private:
    std::string m_partner;
    std::string m_greeting;
};
