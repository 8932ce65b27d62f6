#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Chat/Client.h"
#include "Core/AppDelegate.h"
#include "Core/loginVC.h"
#include "Foundation/UserDefaults.h"
#include "Services/Analytics.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/ChatHub.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"
#include "support/TestHost.h"

// The real application launched past its first-launch guide with nobody
// stored, so the sign-in screen is the root of the sign-in flow. The messaging
// service is an in-process hub that knows the demo users' accounts.
class SignInApp {
public:
    SignInApp()
    {
        hub->addAccount("hx1001", "pw1001");
        hub->addAccount("hx2001", "pw2001");
        chat::Client::shared().setTransport(hub);
        svc::Analytics::shared().clearEvents();
        fnd::UserDefaults::standard().setObject("YES", "LOADIMAGE");
        reply("/user/checkAppVersion.json", R"({"retCode":1,"data":{}})");
        host.launch([] { return AppDelegate::create(); });
    }
    ~SignInApp() { chat::Client::shared().setTransport(nullptr); }

    host::Driver& driver() { return host.driver(); }

    // Later rules win, so a test can change a reply half-way.
    void reply(const std::string& action, const std::string& body)
    {
        host.transport().on(actionIs(action), ScriptedTransport::reply(body));
    }

    std::vector<DecodedRequest> sent(const std::string& action)
    {
        std::vector<DecodedRequest> found;
        for (const ScriptedTransport::Request& request : host.transport().requests())
            if (auto decoded = decodeRequest(request); decoded && decoded->action == action)
                found.push_back(*decoded);
        return found;
    }

    ui::Window& window() const { return *AppDelegate::current()->window; }
    // The sign-in flow's navigation controller while it is the root.
    ui::NavigationController* flow() const
    {
        return dynamic_cast<ui::NavigationController*>(window().rootViewController());
    }
    ui::ViewController* topScreen() const { return flow() ? flow()->topViewController() : nullptr; }

    // What sign-out leaves: a new sign-in flow at the root.
    void signOut()
    {
        AppDelegate::current()->showSignIn();
        driver().drain();
    }

    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
    TestHost host;
};
