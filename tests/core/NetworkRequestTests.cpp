/*
 * Checks how NetworkRequest builds the parameter set of each send form, packs it into a single "v"
 * field, keeps separator characters from splitting entries, hands replies to completions, attaches
 * pictures as PNG files and picks the dispatcher address. Each test runs in the RequestTest
 * fixture: its transport records every request, sent() decodes recorded requests back into ordered
 * key/value entries, and logLines gathers log output. Signed-in state comes from storing
 * investor() through ZVUser::storePersonDetail or removing "USER" from the user defaults, so each
 * test sets it before sending. Expected entry lists are assembled in the order the forms write
 * them: user entries, then device entries, then the caller's.
 */
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Foundation/Clock.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Foundation/PercentEscaping.h"
#include "RequestTest.h"
#include "support/RequestEntries.h"
#include "support/ScopedTimeZone.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The three entries the common form puts first while investor() is stored, in the order they are
// sent, since every comparison below is of ordered lists.
Entries userEntries() { return {{"uid", "u1001"}, {"account", "13800000001"}, {"roleId", "1"}}; }

// Concatenates the parts in argument order and keeps duplicate keys, so joined({{a}, {b, c}})
// gives a, b, c.
Entries joined(std::initializer_list<Entries> parts)
{
    Entries all;
    for (const Entries& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A single-colour 3×2 image, small enough that the image test can compare its pixels after a PNG
// round trip.
gfx::ImagePtr smallPicture() { return gfx::Image::solid({3, 2}, 0xff336699); }

// Restores an environment variable when the test ends.
class SavedEnvironment {
public:
    // Records the value present at construction, or nothing when the variable is unset, so the
    // destructor can tell unset apart from empty.
    explicit SavedEnvironment(const char* name) : m_name(name)
    {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    // Puts the recorded value back with overwrite on, or removes the variable if it was unset at
    // construction.
    ~SavedEnvironment()
    {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive this object; a string literal
    // does.
    const char* m_name;
    std::optional<std::string> m_value;
};

} // namespace

using NetworkRequestTest = RequestTest;

// Covers every form: the login and registration forms start with the device entries and never add
// the stored user. The common form sends the caller's entries alone while signed out, and user,
// device and caller entries when signed in. The head-portrait form matches the signed-in common
// form.
TEST_F(NetworkRequestTest, SendFormsBuildTheirParameterSets)
{
    const fnd::Value entries {{"account", "13800000002"}, {"pageNo", 1}};
    // The same entries as the caller passes them, written as text: the number 1 becomes "1".
    const Entries callerEntries {{"account", "13800000002"}, {"pageNo", "1"}};
    // The caller's "account" replaces the user's in place, so it keeps the user's position.
    const Entries userThenCaller = joined({{{"uid", "u1001"}, {"account", "13800000002"}, {"roleId", "1"}},
                                           deviceEntries(), {{"pageNo", "1"}}});
    struct Case {
        const char* name;
        bool signedIn;
        std::function<void()> send;
        Entries expected;
    };
    const Case cases[] = {
        {"login form, signed out", false,
         [&] { NetworkRequest::PostLoginWithUlrString("/user/login.json", entries, {}); },
         joined({deviceEntries(), callerEntries})},
        {"login form never adds the stored user", true,
         [&] { NetworkRequest::PostLoginWithUlrString("/user/login.json", entries, {}); },
         joined({deviceEntries(), callerEntries})},
        {"common form, signed out: the entries alone", false,
         [&] { NetworkRequest::PostRequestWithUrlString("/user/login.json", entries, {}, {}); }, callerEntries},
        {"common form, signed in", true,
         [&] { NetworkRequest::PostRequestWithUrlString("/user/login.json", entries, {}, {}); }, userThenCaller},
        {"registration form", true,
         [&] { NetworkRequest::postResiterWithUrk("/user/login.json", entries, smallPicture(), {}); },
         joined({deviceEntries(), callerEntries})},
        {"head-portrait form", true,
         [&] { NetworkRequest::PostDataWithUrlString("/user/login.json", entries, smallPicture(), {}); },
         userThenCaller},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases alternate between signed in and out, so the state is set again on every pass.
        if (c.signedIn)
            ZVUser::storePersonDetail(investor());
        else
            fnd::UserDefaults::standard().removeObjectForKey("USER");
        // Cleared so that sent() returns only this case's request.
        transport->clearRequests();
        c.send();
        std::vector<DecodedRequest> requests = sent();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].action, "/user/login.json");
        EXPECT_EQ(requests[0].entries, c.expected);
    }
}

// A caller key that matches an added entry overwrites that entry's value where it stands instead
// of appending a second entry, so the expected list is the added entries with the values of
// "version", "mac" and "uid" replaced wherever those keys appear.
TEST_F(NetworkRequestTest, CallerEntriesReplaceAddedValues)
{
    ZVUser::storePersonDetail(investor());
    NetworkRequest::PostRequestWithUrlString("/project/query.json",
        {{"version", "9.9"}, {"mac", "00:00:00:00:00:01"}, {"uid", "u2"}}, {}, {});
    Entries expected = joined({userEntries(), deviceEntries()});
    for (auto& [key, value] : expected) {
        if (key == "version")
            value = "9.9";
        else if (key == "mac")
            value = "00:00:00:00:00:01";
        else if (key == "uid")
            value = "u2";
    }
    std::vector<DecodedRequest> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].entries, expected);
}

// The expected cipher texts are fixed strings; an empty object and a null parameter set give the
// same text.
TEST_F(NetworkRequestTest, FormMatchesKnownCipherTexts)
{
    struct Case { const char* name; fnd::Value params; std::string API; std::string v; };
    const Case cases[] = {
        {"no parameters", fnd::Value::object(), "/user/getBanner.json",
         "373C34C8A12B43926199BAE11DE58D9FC790D78B602D2DE2"},
        {"no parameter set at all", fnd::Value(), "/user/getBanner.json",
         "373C34C8A12B43926199BAE11DE58D9FC790D78B602D2DE2"},
        {"Chinese, space, percent and hash escaped; page as digits",
         {{"type", "1"}, {"keyWord", "中文 a%b#"}, {"pageNo", 1}}, "/project/query.json",
         "231C1C7F9F884E7D376B2ED49DA780A179B6C70E8407E5335AEC422933691C4D27074FD427881154BA404767E9289CC6F3F4F24487A60F6F878D128C7F4C42FDB64BA172E4DF8103516B5406314755B6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole form is an object with the one key "v".
        EXPECT_EQ(NetworkRequest::desWithDict(c.params, c.API), (fnd::Value {{"v", c.v}}));
    }
}

// Keys and values containing "&", "=" or "+" must decode back to exactly one entry as typed, so
// "a&uid=9=+x" cannot add a second "uid" and "+" is not read as a space.
TEST_F(NetworkRequestTest, AmpersandEqualsAndPlusInsideEntriesCannotInjectParameters)
{
    ZVUser::storePersonDetail(investor());
    struct Case { const char* name; std::string key; std::string value; };
    const Case cases[] = {
        {"remark posing as a uid", "projectRemark", "a&uid=9=+x"},
        {"sum keeps its plus", "feedback", "1+1=2"},
        {"bare separators", "keyWord", "&=&=+"},
        {"separators in a key", "a&roleId=3+", "x"},
        {"escaped-looking text stays as typed", "keyWord", "%26%3D%2B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->clearRequests();
        NetworkRequest::PostRequestWithUrlString("/meeting/updateMeeting.json", {{c.key, c.value}}, {}, {});
        std::vector<DecodedRequest> requests = sent();
        ASSERT_EQ(requests.size(), 1u);
        // The caller's entry comes last, after user and device entries, unchanged.
        EXPECT_EQ(requests[0].entries, joined({userEntries(), deviceEntries(), {{c.key, c.value}}}));
    }
}

// For text with none of the separators, the decoded text must equal the whole
// "action?keyWord=value&pageNo=2" string escaped with WholeText, and the entry must still read
// back as typed; the empty value gives "keyWord=" with nothing after it.
TEST_F(NetworkRequestTest, TextsWithoutAmpersandEqualsOrPlusKeepTheWholeTextEscaping)
{
    const std::string values[] = {"中文 a%b#", "/path?x", "~*'()!-_.", ";/?:@$,", "\"<>[]{}|\\^`", "😀岚鲸",
                                  "tab\tnew\nline", ""};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        fnd::Value form = NetworkRequest::desWithDict({{"keyWord", value}, {"pageNo", 2}}, "/project/query.json");
        std::optional<DecodedRequest> decoded = decodeRequestField(form["v"].get<std::string>());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->text, fnd::percentEscaped("/project/query.json?keyWord=" + value + "&pageNo=2", fnd::KeptBytes::WholeText));
        ASSERT_NE(decoded->find("keyWord"), nullptr);
        EXPECT_EQ(*decoded->find("keyWord"), value);
    }
}

// Non-string values become text: true gives "1", null gives "", 2.5 gives "2.5" and -3 gives "-3".
TEST_F(NetworkRequestTest, ValuesOfOtherKindsAreWrittenAsText)
{
    fnd::Value form = NetworkRequest::desWithDict(
        {{"pageNo", 1}, {"flag", true}, {"none", nullptr}, {"ratio", 2.5}, {"below", -3}}, "/x.json");
    std::optional<DecodedRequest> decoded = decodeRequestField(form["v"].get<std::string>());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->entries, (Entries {{"pageNo", "1"}, {"flag", "1"}, {"none", ""}, {"ratio", "2.5"},
                                          {"below", "-3"}}));
}

// Replies with a success status reach the completion whatever the body: JSON is parsed, while
// non-JSON and an empty 204 body arrive as null. Statuses 500 and 404 and a transport failure
// never call it and log exactly one line.
TEST_F(NetworkRequestTest, OnlySuccessfulRepliesReachTheCompletion)
{
    struct Case {
        const char* name;
        ScriptedTransport::Handler handler;
        bool called;
        fnd::Value reply;
    };
    const Case cases[] = {
        {"object", ScriptedTransport::reply(R"({"retCode": 1, "data": {"a": [1]}})"), true,
         {{"retCode", 1}, {"data", {{"a", {1}}}}}},
        {"bare number", ScriptedTransport::reply("1"), true, 1},
        {"bare text", ScriptedTransport::reply(R"("ok")"), true, "ok"},
        {"not JSON", ScriptedTransport::reply("<html>busy</html>"), true, nullptr},
        {"empty body", ScriptedTransport::reply("", 204), true, nullptr},
        {"status 500", ScriptedTransport::reply(R"({"retCode": 1})", 500), false, nullptr},
        {"status 404", ScriptedTransport::reply(R"({"retCode": 1})", 404), false, nullptr},
        {"transport failure", ScriptedTransport::fail("connection refused"), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->on([](const ScriptedTransport::Request&) { return true; }, c.handler);
        logLines.clear();
        int calls = 0;
        fnd::Value received;
        NetworkRequest::PostRequestWithUrlString("/user/getBanner.json", fnd::Value(),
            [&](const fnd::Value& reply) {
                ++calls;
                received = reply;
            },
            {});
        // Completions are checked only after the main run loop is drained, so one delivered
        // through the loop is still counted.
        fnd::RunLoop::main().drain();
        EXPECT_EQ(calls, c.called ? 1 : 0);
        EXPECT_EQ(received, c.reply);
        EXPECT_EQ(logLines.size(), c.called ? 0u : 1u);
    }
}

// When the reply parses to something other than an object, reading "retCode" through fnd::at and
// fnd::intValue gives 0, which callers treat as failure.
TEST_F(NetworkRequestTest, ReplyThatIsNoObjectReadsAsFailure)
{
    for (const char* body : {"1", "[1, 2]", "\"text\"", "garbage"}) {
        SCOPED_TRACE(body);
        transport->on([](const ScriptedTransport::Request&) { return true; }, ScriptedTransport::reply(body));
        long retCode = -1;
        NetworkRequest::PostRequestWithUrlString("/user/getBanner.json", fnd::Value(),
            [&](const fnd::Value& reply) { retCode = fnd::intValue(fnd::at(reply, "retCode")); }, {});
        fnd::RunLoop::main().drain();
        EXPECT_EQ(retCode, 0);
    }
}

TEST_F(NetworkRequestTest, AbsentCompletionIsANoOp)
{
    // The request must still go out once when the completion passed in is replyBlock().
    NetworkRequest::PostLoginWithUlrString("/user/login.json", fnd::Value(), replyBlock());
    fnd::RunLoop::main().drain();
    EXPECT_EQ(transport->requests().size(), 1u);
}

TEST_F(NetworkRequestTest, ImageFormsSendThePictureAsAPngFileNamedByLocalTime)
{
    // The file name is made from local time, so the time zone and the clock are both fixed here.
    ScopedTimeZone chinaTime;
    // 2026-12-12 10:00:00 in China Standard Time.
    fnd::Clock::install(std::make_shared<fnd::VirtualClock>(1797040800.0));
    ZVUser::storePersonDetail(investor());
    gfx::ImagePtr picture = smallPicture();
    NetworkRequest::postResiterWithUrk("/user/register.json", fnd::Value(), picture, {});
    NetworkRequest::PostDataWithUrlString("/user/uploadHeadPortrait.json", fnd::Value(), picture, {});
    // The real clock is restored straight after both sends, before any assertion can end the test
    // early.
    fnd::Clock::install(nullptr);

    ASSERT_EQ(transport->requests().size(), 2u);
    for (const ScriptedTransport::Request& request : transport->requests()) {
        SCOPED_TRACE(request.url);
        // Each image form has two parts: the "v" field first, then the file.
        ASSERT_EQ(request.parts.size(), 2u);
        EXPECT_EQ(request.parts[0].name, "v");
        EXPECT_FALSE(request.parts[0].isFile());
        const net::FormPart& file = request.parts[1];
        EXPECT_EQ(file.name, "file");
        // Local time written as year, month, day, hour, minute and second digits with no
        // separators.
        EXPECT_EQ(file.fileName, "20261212100000.png");
        EXPECT_EQ(file.contentType, "image/png");
        gfx::ImagePtr decoded = gfx::Image::decode(file.data);
        ASSERT_TRUE(decoded);
        // Comparing decoded pixels with the source checks that the PNG encoding loses nothing.
        EXPECT_EQ(decoded->pixels(), picture->pixels());
    }
}

// With no picture the registration form is still sent, with just the "v" part, and a line is
// logged.
TEST_F(NetworkRequestTest, ImageFormWithoutAPictureSendsTheFieldAlone)
{
    NetworkRequest::postResiterWithUrk("/user/register.json", fnd::Value(), nullptr, {});
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(transport->requests()[0].parts.size(), 1u);
    EXPECT_THAT(logLines, testing::Contains("no picture to send with /user/register.json"));
}

// The head-portrait form needs a stored user: while signed out nothing is sent, the completion
// never runs, and exactly one line explains why.
TEST_F(NetworkRequestTest, HeadPortraitFormIsNotSentWhileSignedOut)
{
    int calls = 0;
    NetworkRequest::PostDataWithUrlString("/user/uploadHeadPortrait.json", fnd::Value(), smallPicture(),
                                          [&](const fnd::Value&) { ++calls; });
    fnd::RunLoop::main().drain();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(logLines, std::vector<std::string> {"/user/uploadHeadPortrait.json not sent: nobody is signed in"});
}

TEST_F(NetworkRequestTest, DispatcherAddressFollowsTheConfiguredBase)
{
    // Restores the variable after the test, since the cases below set and unset it.
    SavedEnvironment saved("LANJING_API_BASE");
    struct Case { const char* name; const char* base; std::string url; };
    const Case cases[] = {
        {"configured", "http://127.0.0.1:4321", "http://127.0.0.1:4321/mainDispatcher/dispatcher.htm"},
        {"trailing slash", "http://127.0.0.1:4321/", "http://127.0.0.1:4321/mainDispatcher/dispatcher.htm"},
        {"unset", nullptr, "http://127.0.0.1:8080/mainDispatcher/dispatcher.htm"},
        {"empty", "", "http://127.0.0.1:8080/mainDispatcher/dispatcher.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.base)
            setenv("LANJING_API_BASE", c.base, 1);
        else
            unsetenv("LANJING_API_BASE");
        transport->clearRequests();
        // Any request would do; the banner request is used only to see which URL the dispatcher
        // gets.
        ZVUser::getBannerWithblock({});
        ASSERT_EQ(transport->requests().size(), 1u);
        EXPECT_EQ(transport->requests()[0].url, c.url);
    }
}
