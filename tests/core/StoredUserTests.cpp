#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Core/MSCoding.h"
#include "Core/StoredUser.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/UserDefaults.h"
#include "RequestTest.h"

namespace {

personLog userNamed(const std::string& uid, const std::string& account, int32_t roleId)
{
    personLog user;
    user.uid = uid;
    user.account = account;
    user.roleId = roleId;
    user.checkStatus = 2;
    return user;
}

// The entries of a request of the common form, as the server reads them.
std::string entry(const DecodedRequest& request, const std::string& key)
{
    for (const auto& [name, value] : request.entries) {
        if (name == key)
            return value;
    }
    return "(absent)";
}

} // namespace

class StoredUserTest : public RequestTest {
protected:
    // The "uid" and "account" the next request of the common form carries.
    std::string sentUser()
    {
        transport->clearRequests();
        ZVUser::getBannerWithblock({});
        std::vector<DecodedRequest> requests = sent();
        if (requests.size() != 1)
            return "no single request";
        return entry(requests[0], "uid") + " " + entry(requests[0], "account");
    }
};

// The user is kept between requests, yet every write of "USER" reaches the
// next request, whoever makes it and on whatever thread.
TEST_F(StoredUserTest, RequestsFollowEveryWriteOfUser)
{
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    const std::string otherFolder = folder.path() + "/other";
    std::filesystem::create_directories(otherFolder);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string expected;
    };
    const Case cases[] = {
        {"stored by sign-in", [] { ZVUser::storePersonDetail(userNamed("u1001", "13800000001", 1)); },
         "u1001 13800000001"},
        {"archived straight into the defaults",
         [&] { defaults.setObject(MSCoding::archivedValue(userNamed("u2001", "13800000002", 2)), "USER"); },
         "u2001 13800000002"},
        {"removed by sign-out", [&] { defaults.removeObjectForKey("USER"); }, "(absent) (absent)"},
        {"written on another thread",
         [&] {
             std::thread([&] { defaults.setObject(MSCoding::archivedValue(userNamed("u1005", "13800000005", 1)), "USER"); })
                 .join();
         },
         "u1005 13800000005"},
        {"another data folder, nobody stored there", [&] { fnd::Paths::setRoot(otherFolder); }, "(absent) (absent)"},
        {"back in the first folder", [&] { fnd::Paths::setRoot(folder.path()); }, "u1005 13800000005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(sentUser(), c.expected);
        EXPECT_EQ(sentUser(), c.expected);
    }
}

// The archive is read once per change: an unreadable one is logged once, not
// once per request, and again only after "USER" changes.
TEST_F(StoredUserTest, UnreadableArchiveIsLoggedOncePerChange)
{
    fnd::UserDefaults::standard().setObject("garbage", "USER");
    logLines.clear();
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ(sentUser(), "(absent) (absent)");
    EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
    EXPECT_EQ(logLines.size(), 1u);

    fnd::UserDefaults::standard().setObject(1, "USER");
    EXPECT_EQ(sentUser(), "(absent) (absent)");
    EXPECT_EQ(logLines.size(), 2u);
}

// A process reset ends every observation of the notification centre; the
// stored user must still hear of the writes that follow.
TEST_F(StoredUserTest, WritesAfterAProcessResetAreStillHeard)
{
    ZVUser::storePersonDetail(userNamed("u1001", "13800000001", 1));
    ASSERT_NE(StoredUser::shared().current(), nullptr);

    fnd::ProcessReset::resetAll();
    fnd::Paths::setRoot(folder.path());
    net::Transport::install(transport);
    ASSERT_NE(StoredUser::shared().current(), nullptr);
    EXPECT_EQ(StoredUser::shared().current()->uid, "u1001");

    fnd::UserDefaults::standard().setObject(MSCoding::archivedValue(userNamed("u2001", "13800000002", 2)), "USER");
    ASSERT_NE(StoredUser::shared().current(), nullptr);
    EXPECT_EQ(StoredUser::shared().current()->uid, "u2001");
}
