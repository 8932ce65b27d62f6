/*
 * Tests that StoredUserWriter writes the stored user only for the uid it is given, and that
 * takeTexts copies only the named keys whose reply values are texts.
 */
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/UserDefaults.h"
#include "Profile/StoredUserWriter.h"
#include "support/ScreenTest.h"

namespace {

class StoredUserWriterTest : public ScreenTest {};

} // namespace

TEST_F(StoredUserWriterTest, TakesOnlyTextsOfTheNamedKeys)
{
    personLog stored = user(1);
    stored.city = "北京";
    stored.email = "old@example.com";
    stored.userInfo = "旧";
    signIn(stored);
    // The null email and the numeric userInfo are not texts, so both keep their stored values;
    // nickname is a text but is not among the named keys.
    const fnd::Value data = {{"city", "杭州"}, {"email", nullptr}, {"userInfo", 12}, {"nickname", "别名"}};
    EXPECT_TRUE(StoredUserWriter::takeTexts("u1001", data, {"city", "email", "userInfo"}));
    auto user = ZVUser::getPersonDetail();
    EXPECT_EQ(user->city, "杭州");
    EXPECT_EQ(user->email, "old@example.com");
    EXPECT_EQ(user->userInfo, "旧");
    EXPECT_EQ(user->nickname, "李投资") << "a key not named is never taken";
}

TEST_F(StoredUserWriterTest, NeverWritesForAUserWhoLeft)
{
    // Nobody has signed in yet, so takeTexts returns false and no USER entry appears.
    EXPECT_FALSE(StoredUserWriter::takeTexts("u1001", {{"city", "杭州"}}, {"city"}));
    EXPECT_TRUE(fnd::UserDefaults::standard().objectForKey("USER").is_null());

    personLog other = user(1);
    other.uid = "u2002";
    signIn(other);
    // Signed in as u2002, so the change meant for u1001 is refused and its closure is not applied.
    EXPECT_FALSE(StoredUserWriter::change("u1001", [](personLog& user) { user.city = "杭州"; }));
    EXPECT_EQ(ZVUser::getPersonDetail()->city, "");
}
