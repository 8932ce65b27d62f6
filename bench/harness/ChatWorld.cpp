/*
 * Builds a messaging setup of its own for benchmarks: a temporary data root, a virtual clock, and
 * the shared chat client logged in over an in-process hub, with unread messages from a partner.
 * Each delivery is judged stored by the conversation's unread count, so it has to come after login
 * and before anything reads those messages.
 */
#include "harness/ChatWorld.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Chat/Client.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"

namespace {

// Bounds a wait for a delivery to be stored, in real seconds.
constexpr double kDeliverySeconds = 120;

} // namespace

ChatWorld::ChatWorld(long messages)
{
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/lanjing-bench-XXXXXX";
    folder = mkdtemp(pattern);
    fnd::Paths::setRoot(folder);
    fnd::Clock::install(clock);
    hub->addAccount(kAccount, "pw");
    chat::Client& client = chat::Client::shared();
    client.setTransport(hub);
    client.initializeSDKWithOptions("bench#app");
    client.login(kAccount, "pw");
    stored = deliver(kPartner, messages);
}

ChatWorld::~ChatWorld()
{
    // Teardown undoes the constructor's global installs, so a later world finds no transport,
    // clock or data root left behind.
    chat::Client::shared().logout(false);
    chat::Client::shared().setTransport(nullptr);
    fnd::Clock::install(nullptr);
    fnd::Paths::setRoot("");
    std::filesystem::remove_all(folder);
}

bool ChatWorld::deliver(const std::string& partner, long count)
{
    std::vector<std::string> texts;
    for (long index = 0; index < count; ++index)
        texts.push_back("第 " + std::to_string(index) + " 条消息");
    return deliverTexts(partner, texts);
}

bool ChatWorld::deliverTexts(const std::string& partner, const std::vector<std::string>& texts)
{
    const long before = unreadFrom(partner);
    for (const std::string& text : texts)
        hub->sendAs(partner, kAccount, {{"type", 1}, {"text", text}});
    // The wait targets the earlier count plus the new texts, so a second delivery waits only for
    // its own: 5 unread plus 3 sent waits for 8.
    const long expected = before + static_cast<long>(texts.size());
    return fnd::RunLoop::main().runUntil([&] { return unreadFrom(partner) >= expected; }, kDeliverySeconds);
}

long ChatWorld::unreadFrom(const std::string& partner)
{
    const std::optional<chat::Conversation> conversation =
        chat::Client::shared().getConversation(partner, chat::ConversationType::Chat, false);
    return conversation ? conversation->unreadMessagesCount : 0;
}
