#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Core/StoredUser.h"
#include "Foundation/Paths.h"
#include "support/ChatHub.h"
#include "support/FullDisk.h"
#include "support/LaunchHost.h"

// Messages that cannot be kept (a full disk, a read-only data folder) are
// told to the person with the toast of the stored user's failed writes, once
// per run of failures: after a message is kept again, the next failure is
// told again.
TEST(ChatStoreFullDisk, TheRunningApplicationTellsARunOfFailedWritesOnce)
{
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(1);
    world.launch();
    host::Driver& driver = world.driver();
    // The disk stays full from a step that finds it so to the next that does not.
    std::unique_ptr<FullDisk> full;
    auto receive = [&](bool onAFullDisk) {
        if (!onAFullDisk)
            full.reset();
        else if (!full)
            full = std::make_unique<FullDisk>();
        world.hub().sendAs("kefu", "lj13800000001", {{"type", 1}, {"text", "您好"}});
        driver.drain();
    };
    struct Step {
        const char* name;
        bool full;
        bool told;
    };
    const Step steps[] = {
        {"kept", false, false},          {"the first not kept", true, true}, {"the second not kept", true, false},
        {"kept again", false, false},    {"a new one not kept", true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        receive(step.full);
        EXPECT_EQ(driver.viewWithText(kStorageFullText) != nullptr, step.told);
        driver.advance(2); // the toast goes by itself
    }
}

// A data folder where no message store can be made is told at the launch
// that opens it: as history that cannot be saved, since more room would not
// help.
TEST(ChatStoreFullDisk, AStoreThatCannotBeMadeIsToldAtLaunch)
{
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(1);
    const std::string chatFolder = fnd::Paths::chat();
    std::filesystem::remove_all(chatFolder);
    std::ofstream(chatFolder) << "a file where the chat folder belongs";
    world.launch();
    EXPECT_TRUE(chat::Client::shared().isLoggedIn());
    EXPECT_NE(world.driver().viewWithText(kChatHistoryNotSavedText), nullptr);
    EXPECT_EQ(world.driver().viewWithText(kStorageFullText), nullptr);
}
