#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Chat/Client.h"
#include "UI/TableView.h"
#include "UI/View.h"
#include "UI/Window.h"
#include "support/ChatHub.h"
#include "support/ScreenTest.h"

// Screen tests of the messages subsystem: the screen-test world with the
// messaging client logged in as the user's account ("hx1001") over an
// in-process hub, and the customer-service account "kefu" stored as sign-in
// stores it.
class MessagesScreenTest : public ScreenTest {
public:
    static constexpr const char* kAccount = "hx1001";
    static constexpr const char* kService = "kefu";
    static constexpr const char* kServiceAvatar = "http://127.0.0.1:9/avatars/service.png";

    MessagesScreenTest()
    {
        hub->addAccount(kAccount, "pw1001");
        chat::Client& client = chat::Client::shared();
        client.setTransport(hub);
        EXPECT_TRUE(client.initializeSDKWithOptions("lanjing#app").ok());
        EXPECT_TRUE(client.login(kAccount, "pw1001").ok());
    }
    ~MessagesScreenTest() override
    {
        chat::Client::shared().logout(false);
        chat::Client::shared().setTransport(nullptr);
    }

    static void storeServiceAccount() { ScreenTest::storeServiceAccount(kService, kServiceAvatar); }
    // The partner's text, delivered to the user (drains the main queue).
    void partnerSays(const std::string& text, const std::string& from = kService)
    {
        hub->sendAs(from, kAccount, fnd::Value{{"type", 1}, {"text", text}});
        driver().drain();
    }
    // A finger held on the view's middle past the long-press time, then lifted.
    void longPress(ui::View& view)
    {
        const gfx::Point point = host::Driver::frameInWindow(view).center();
        ui::Window* window = driver().window();
        ASSERT_NE(window, nullptr);
        window->touchBegan(point);
        driver().advance(0.6);
        window->touchEnded(point);
        driver().advance(0.3);
    }
    // The texts the hub received for the service, oldest first.
    std::vector<std::string> textsToService() const
    {
        std::vector<std::string> texts;
        for (const fnd::Value& message : hub->messagesTo(kService))
            texts.push_back(fnd::displayText(fnd::at(message, "body", "text")));
        return texts;
    }

    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
};
