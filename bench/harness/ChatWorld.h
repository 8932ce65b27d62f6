#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "support/ChatHub.h"

// A data folder of its own, a virtual clock, and the application's messaging
// client logged in as kAccount over an in-process hub, with `messages` texts
// stored from kPartner. The client's queue runs on a thread of its own, as in
// the application.
struct ChatWorld {
    static constexpr const char* kAccount = "hx1001";
    static constexpr const char* kPartner = "kefu";

    explicit ChatWorld(long messages);
    ~ChatWorld();
    ChatWorld(const ChatWorld&) = delete;
    ChatWorld& operator=(const ChatWorld&) = delete;

    // `count` messages from `partner`, stored unread. The client writes a
    // delivery on its own queue and tells the main loop once it is stored, so
    // this turns the loop until the conversation counts them; false when they
    // are not all counted within the bound.
    [[nodiscard]] bool deliver(const std::string& partner, long count);
    // The same for these texts.
    [[nodiscard]] bool deliverTexts(const std::string& partner, const std::vector<std::string>& texts);
    static long unreadFrom(const std::string& partner);

    fnd::LogCapture quiet{[](const std::string&) {}};
    std::string folder;
    // Whether the messages asked for at the start were all stored.
    bool stored = false;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
};
