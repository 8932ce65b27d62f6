/*
 * Drives every ZVUser request operation through a scripted transport. It checks the action path
 * and decoded entries sent when signed in and signed out, and the outcome when a reply is lost,
 * refused or never comes. It also checks the enciphered "v" part of a bare request and how the
 * stored user reads back. operations() lists each call with its expected action, form and entries,
 * and expectedEntries derives the full expected entry list from the form and the stored user.
 * RequestTest supplies the transport, the decoded requests and the captured log lines.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/MSCoding.h"
#include "Core/NetworkRequest.h"
#include "Foundation/Clock.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "RequestTest.h"
#include "support/RequestEntries.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Stands for the stored user's uid in an expected entry.
constexpr const char* kStoredUid = "<stored uid>";

// How a request is built. Login always adds the device entries but no user entries. Common adds
// the user and device entries only when someone is signed in. Registration adds device entries and
// an image part. Upload needs a user and carries an image part.
enum class Form { Login, Common, Registration, Upload };

// One row of the operation table, run both signed out and signed in.
struct Operation {
    const char* name;
    std::function<void(replyBlock)> call;
    std::string action;
    Form form;
    // The entries the server should read after the added ones, with kStoredUid standing for the
    // signed-in user's uid.
    Entries entries;
    // True when the operation's own entries name the stored uid, so it cannot be sent while signed
    // out.
    bool namesStoredUid = false;
    // Changes something on the server, so an answer lost after sending leaves its outcome unknown.
    bool changes = false;
};

std::vector<Operation> operations()
{
    // One 2 by 2 picture serves both registration and the head portrait upload.
    gfx::ImagePtr picture = gfx::Image::solid({2, 2}, 0xff336699);
    // '&', '=' and '+' would be misread if entries were joined without escaping, so this value
    // checks that they arrive verbatim.
    const std::string remark = "a&uid=9=+x";
    return {
        {"login", [](replyBlock b) { ZVUser::loginWithPhoneNumber("13800000001", "0123", b); }, "/user/login.json",
         Form::Login, {{"account", "13800000001"}, {"code", "0123"}}},
        {"SMS code", [](replyBlock b) { ZVUser::getAuthcodeWithPhineNumber("13800000001", 2, b); },
         "/user/getAuthCode.json", Form::Login, {{"account", "13800000001"}, {"type", "2"}}},
        {"code check keeps leading zeros",
         [](replyBlock b) { ZVUser::checkAuthcodeWithPhoneNumber("13800000001", "0123", 2, b); },
         "/user/checkAuthCode.json", Form::Login, {{"account", "13800000001"}, {"type", "2"}, {"code", "0123"}}},
        {"registration carries the phone twice",
         [picture](replyBlock b) {
             // The phone number goes out twice, as "account" and as "phone".
             ZVUser::regisgeterWithName("王投资", "岚鲸资本", "合伙人", "wx_1", "13800000009", picture, b);
         },
         "/user/register.json", Form::Registration,
         {{"account", "13800000009"}, {"nickname", "王投资"}, {"organization", "岚鲸资本"}, {"position", "合伙人"},
          {"weixin", "wx_1"}, {"phone", "13800000009"}}, false, true},
        {"check status", [](replyBlock b) { ZVUser::getCheckStatueWithPhone("13800000003", b); },
         "/user/checkAuthCode.json", Form::Login, {{"account", "13800000003"}}},
        {"banners", [](replyBlock b) { ZVUser::getBannerWithblock(b); }, "/user/getBanner.json", Form::Common, {}},
        {"dictionary", [](replyBlock b) { ZVUser::getProjectDictWithBlock(b); }, "/project/getDict.json",
         Form::Common, {}},
        {"project query",
         [](replyBlock b) { ZVUser::queryProjectWithType("3", "中文 a%b#", "1,2", "110000", "A轮", 2, b); },
         "/project/query.json", Form::Common,
         {{"type", "3"}, {"keyWord", "中文 a%b#"}, {"fields", "1,2"}, {"citys", "110000"}, {"raunds", "A轮"},
          {"pageNo", "2"}}},
        {"collect", [](replyBlock b) { ZVUser::collectModifyWithProjectId("p7", "", b); }, "/collection/modify.json",
         Form::Common, {{"projectId", "p7"}, {"isDelete", ""}}, false, true},
        {"not interested", [](replyBlock b) { ZVUser::addNotInterestedWtihprojectId("p7", b); },
         "/project/addNotInterested.json", Form::Common, {{"projectId", "p7"}}, false, true},
        {"project details", [](replyBlock b) { ZVUser::getProjectDetailWithId("p7", b); },
         "/project/getDetails.json", Form::Common, {{"id", "p7"}}},
        {"business plan by mail",
         [](replyBlock b) { ZVUser::sendForEmailWithUrl("http://h/bp.pdf?a=1&b=2", "云图", b); },
         "/project/sendForMail.json", Form::Common, {{"bpUrl", "http://h/bp.pdf?a=1&b=2"}, {"name", "云图"}}, false, true},
        {"followed projects", [](replyBlock b) { ZVUser::getfollowProjectWithBlock(b); },
         "/project/getFollowingProjects.json", Form::Common, {}},
        {"collected projects", [](replyBlock b) { ZVUser::getCollectionquertyWithpageNo(3, b); },
         "/collection/query.json", Form::Common, {{"pageNo", "3"}}},
        {"meeting times", [](replyBlock b) { ZVUser::getMeetingTimesWithProjectUid("u2002", b); },
         "/meeting/getMeetingTimes.json", Form::Common, {{"projectUid", "u2002"}}},
        {"save meeting",
         [](replyBlock b) {
             // Names the stored user as investmentUid, so it is marked namesStoredUid and is not
             // sent while signed out.
             ZVUser::saveMeetingWothProjectId("p7", "云图", "310100", "上海", "南京路 1号", 1, "u2002",
                                              "2016-12-12 13:00", b);
         },
         "/meeting/saveMeeting.json", Form::Common,
         {{"projectId", "p7"}, {"projectName", "云图"}, {"cityId", "310100"}, {"city", "上海"},
          {"address", "南京路 1号"}, {"type", "1"}, {"investmentUid", kStoredUid}, {"projectUid", "u2002"},
          {"meetingTimeStr", "2016-12-12 13:00"}},
         true, true},
        {"investor's meetings", [](replyBlock b) { ZVUser::getMeetingListWithStatus("unfinished", "invest", 1, b); },
         "/meeting/getMeetings.json", Form::Common, {{"status", "unfinished"}, {"userType", "invest"}, {"pageNo", "1"}}},
        {"project side's meetings", [](replyBlock b) { ZVUser::projectUserGetMeetingsWithstatus("notConfirm", 1, b); },
         "/meeting/getProjectMeetings.json", Form::Common, {{"status", "notConfirm"}, {"pageNo", "1"}}},
        {"confirm, flag 1", [](replyBlock b) { ZVUser::projectMakeSureProjectWithId("m5", "u1009", b); },
         "/meeting/updateMeeting.json", Form::Common,
         {{"id", "m5"}, {"flag", "1"}, {"status", "2"}, {"investmentUid", "u1009"}}, false, true},
        {"delete ended, flag 2", [](replyBlock b) { ZVUser::deleteProjectWithId("m5", b); },
         "/meeting/updateMeeting.json", Form::Common, {{"id", "m5"}, {"flag", "2"}, {"status", "5"}}, false, true},
        {"investor deletes, flag 3", [](replyBlock b) { ZVUser::investmentUserDeleteMeetingWithId("m5", b); },
         "/meeting/updateMeeting.json", Form::Common, {{"id", "m5"}, {"flag", "3"}}, false, true},
        {"feedback, flag 4", [remark](replyBlock b) { ZVUser::updateMeetingWithId("m5", 6, remark, b); },
         "/meeting/updateMeeting.json", Form::Common,
         {{"id", "m5"}, {"flag", "4"}, {"status", "6"}, {"investmentRemark", remark}}, false, true},
        {"investor cancels, flag 5", [](replyBlock b) { ZVUser::cancleMeetingWithId("m5", "u2002", b); },
         "/meeting/updateMeeting.json", Form::Common,
         {{"id", "m5"}, {"flag", "5"}, {"status", "4"}, {"investmentUid", kStoredUid}, {"projectUid", "u2002"}},
         true, true},
        {"remark, flag 6", [remark](replyBlock b) { ZVUser::projectUserRemarkWithId("m5", remark, b); },
         "/meeting/updateMeeting.json", Form::Common, {{"id", "m5"}, {"flag", "6"}, {"projectRemark", remark}}, false, true},
        {"project side cancels, flag 7", [](replyBlock b) { ZVUser::projectUserCancelMeetingWithId("m5", "u1009", b); },
         "/meeting/updateMeeting.json", Form::Common,
         {{"id", "m5"}, {"flag", "7"}, {"status", "4"}, {"investmentUid", "u1009"}, {"projectUid", kStoredUid}},
         true, true},
        {"meeting times offered", [](replyBlock b) { ZVUser::submitMeetingTimeWithmeetingTimes("1,2", b); },
         "/meeting/submitMeetingTime.json", Form::Common, {{"meetingTimes", "1,2"}}, false, true},
        {"preference", [](replyBlock b) { ZVUser::getFavoriteWithblock(b); }, "/user/getFavorite.json", Form::Common,
         {}},
        {"set preference",
         [](replyBlock b) { ZVUser::setUpFavoriteWithId("f1", "1", "医疗", "2", "A轮", "3", "北京", "10", "100", "r", b); },
         "/user/setFavorite.json", Form::Common,
         {{"id", "f1"}, {"fieldId", "1"}, {"field", "医疗"}, {"raundId", "2"}, {"raund", "A轮"}, {"cityId", "3"},
          {"city", "北京"}, {"minAmount", "10"}, {"maxAmount", "100"}, {"remark", "r"}}, false, true},
        {"project side sets preference",
         [](replyBlock b) {
             // Uses the same action and entries as the investor's preference call.
             ZVUser::projectUserSetFavoriteWithId("f1", "1", "医疗", "2", "A轮", "3", "北京", "10", "100", "r", b);
         },
         "/user/setFavorite.json", Form::Common,
         {{"id", "f1"}, {"fieldId", "1"}, {"field", "医疗"}, {"raundId", "2"}, {"raund", "A轮"}, {"cityId", "3"},
          {"city", "北京"}, {"minAmount", "10"}, {"maxAmount", "100"}, {"remark", "r"}}, false, true},
        {"feedback posts to the collection query path", [remark](replyBlock b) { ZVUser::feedBackWithfeedback(remark, b); },
         "/collection/query.json", Form::Common, {{"feedback", remark}}, false, true},
        {"profile",
         [](replyBlock b) { ZVUser::updateUserWithorganization("岚鲸", "上海", "简介", "1", "a+b@c.cn", b); },
         "/user/updateUser.json", Form::Common,
         {{"organization", "岚鲸"}, {"city", "上海"}, {"userInfo", "简介"}, {"isProjectRemind", "1"},
          {"email", "a+b@c.cn"}}, false, true},
        {"head portrait", [picture](replyBlock b) { ZVUser::postHeadPortaitWithFile(picture, b); },
         "/user/uploadHeadPortrait.json", Form::Upload, {}, false, true},
        {"system messages", [](replyBlock b) { ZVUser::getmeessageWithType(2, 4, b); }, "/message/getMessages.json",
         Form::Common, {{"type", "2"}, {"pageNo", "4"}}},
        {"version check", [](replyBlock b) { ZVUser::checkAppVersionWithblock(b); }, "/user/checkAppVersion.json",
         Form::Common, {}},
    };
}

// What the server should read: the added parameters of the form, then the
// operation's entries with the stored uid filled in. nullopt: not sent.
std::optional<Entries> expectedEntries(const Operation& operation, const personLog* user)
{
    // Signed out, "save meeting" gives nullopt because it names the stored uid, and the head
    // portrait gives nullopt because it is an Upload. Both must stay unsent.
    if (!user && (operation.namesStoredUid || operation.form == Form::Upload))
        return std::nullopt;
    Entries expected;
    // User entries come first, and only for Common and Upload forms.
    if (user && (operation.form == Form::Common || operation.form == Form::Upload))
        expected = {{"uid", user->uid}, {"account", user->account}, {"roleId", std::to_string(user->roleId)}};
    // Device entries follow. Signed out, banners (Common, no entries of its own) expects an empty
    // list, while login still expects the device entries, then account and code.
    if (operation.form != Form::Common || user) {
        Entries device = deviceEntries();
        expected.insert(expected.end(), device.begin(), device.end());
    }
    for (auto [key, value] : operation.entries)
        expected.emplace_back(key, value == kStoredUid ? user->uid : value);
    return expected;
}

} // namespace

using ZVUserTest = RequestTest;

TEST_F(ZVUserTest, EveryOperationSendsItsActionAndEntries)
{
    // One reply for every request, with nested data and a page object, so each block must get the
    // whole parsed value.
    const std::string replyText = R"({"retCode": 1, "msg": "", "data": {"rows": [1, "二"]}, "page": {"lastPage": false}})";
    transport->on([](const ScriptedTransport::Request&) { return true; }, ScriptedTransport::reply(replyText));
    const personLog user = investor();
    // Signed out runs first, because the stored user is never removed within the loop.
    for (bool signedIn : {false, true}) {
        if (signedIn)
            ZVUser::storePersonDetail(user);
        for (const Operation& operation : operations()) {
            SCOPED_TRACE(std::string(operation.name) + (signedIn ? ", signed in" : ", signed out"));
            transport->clearRequests();
            logLines.clear();
            std::vector<fnd::Value> replies;
            // The run loop is drained so the reply reaches the block before the checks.
            operation.call([&](const fnd::Value& reply) { replies.push_back(reply); });
            fnd::RunLoop::main().drain();

            std::optional<Entries> expected = expectedEntries(operation, signedIn ? &user : nullptr);
            // Not sent: nothing went out, the block was never called, and exactly one log line
            // names the action.
            if (!expected) {
                EXPECT_TRUE(transport->requests().empty());
                EXPECT_TRUE(replies.empty());
                EXPECT_EQ(logLines, std::vector<std::string> {operation.action + " not sent: nobody is signed in"});
                continue;
            }
            std::vector<DecodedRequest> requests = sent();
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].action, operation.action);
            EXPECT_EQ(requests[0].entries, *expected);
            bool hasImage = operation.form == Form::Registration || operation.form == Form::Upload;
            // Image-bearing forms send the picture as a second part; all others send one part.
            EXPECT_EQ(transport->requests()[0].parts.size(), hasImage ? 2u : 1u);
            EXPECT_EQ(replies, std::vector<fnd::Value> {fnd::parseJSON(replyText).value()});
        }
    }
}

// The server has no request id to tell a resend by: a change that went out
// and got no answer (lost, or not within the time-out) may have been made,
// and settles as ReplyLost rather than as a failure to try again. A read
// that loses its answer, and any request whose connection never opened,
// simply failed.
TEST_F(ZVUserTest, AChangeThatWentOutWithoutAnAnswerSettlesAsReplyLost)
{
    // answersNever makes the transport hold its reply, so only the time-out ends the request. read
    // and change are the outcomes expected for operations that change nothing and for ones that
    // do.
    struct Delivery {
        const char* name;
        ScriptedTransport::Handler handler;
        bool answersNever;
        RequestOutcome read;
        RequestOutcome change;
    };
    // A lost reply fails a read but leaves a change as ReplyLost. A refused connection fails both.
    // Silence times a read out and leaves a change as ReplyLost.
    const Delivery deliveries[] = {
        {"reply lost after sending", ScriptedTransport::loseReply(), false, RequestOutcome::TransportFailure,
         RequestOutcome::ReplyLost},
        {"connection refused", ScriptedTransport::fail("connection refused"), false, RequestOutcome::TransportFailure,
         RequestOutcome::TransportFailure},
        {"no answer", ScriptedTransport::reply(R"({"retCode": 1})"), true, RequestOutcome::TimedOut,
         RequestOutcome::ReplyLost},
    };
    // With a virtual clock the time-out is reached by advancing time instead of waiting.
    auto clock = std::make_shared<fnd::VirtualClock>();
    fnd::Clock::install(clock);
    ZVUser::storePersonDetail(investor());
    for (const Delivery& delivery : deliveries) {
        // Each delivery adds a catch-all rule; it applies over the previous delivery's only if
        // later rules win.
        transport->on([](const ScriptedTransport::Request&) { return true; }, delivery.handler);
        transport->setHoldsReplies(delivery.answersNever);
        for (const Operation& operation : operations()) {
            SCOPED_TRACE(std::string(delivery.name) + ", " + operation.name);
            std::vector<RequestOutcome> outcomes;
            // The outcome handler records every settlement; the empty first argument gives no
            // reply handler.
            operation.call(replyBlock({}, [&outcomes](RequestOutcome outcome) { outcomes.push_back(outcome); }));
            fnd::RunLoop::main().drain();
            // Advancing by exactly the request time-out must settle the held request.
            if (delivery.answersNever)
                clock->advance(NetworkRequest::requestTimeout());
            // Each call settles exactly once, by the operation's changes flag.
            EXPECT_EQ(outcomes, std::vector<RequestOutcome> {operation.changes ? delivery.change : delivery.read});
        }
        // Held replies are released so the next delivery starts from normal delivery.
        transport->setHoldsReplies(false);
    }
    fnd::Clock::install(nullptr);
}

// Signed out, the banner request has no entries, so its "v" part enciphers only the path and the
// question mark, and must equal this fixed text.
TEST_F(ZVUserTest, SignedOutActionWithoutEntriesEnciphersItsPathAndQuestionMarkAlone)
{
    ZVUser::getBannerWithblock({});
    ASSERT_EQ(transport->requests().size(), 1u);
    const net::FormPart* v = transport->requests()[0].part("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->data, "373C34C8A12B43926199BAE11DE58D9FC790D78B602D2DE2");
}

// A missing user is not an unreadable one: it reads as none on every call and logs nothing.
TEST_F(ZVUserTest, NoStoredUserReadsAsNoneOnEveryCall)
{
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
    EXPECT_TRUE(logLines.empty());
}

// Each read decodes the stored archive again, so changing one copy leaves the next read untouched.
TEST_F(ZVUserTest, StoredUserIsReadAnewOnEveryCall)
{
    ZVUser::storePersonDetail(investor());
    std::shared_ptr<personLog> first = ZVUser::getPersonDetail();
    ASSERT_TRUE(first);
    first->nickname = "changed but not stored";
    std::shared_ptr<personLog> second = ZVUser::getPersonDetail();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // The name, uid and role come from the investor() fixture as stored.
    EXPECT_EQ(second->nickname, "李投资");
    EXPECT_EQ(second->uid, "u1001");
    EXPECT_EQ(second->roleId, 1);
}

TEST_F(ZVUserTest, UnreadableStoredUserReadsAsSignedOut)
{
    personLog user = investor();
    fnd::Value otherClass = MSCoding::archivedValue(user);
    // Replacing the class marker makes the archive decode as another class, which must read as no
    // user.
    otherClass["$class"] = "filterMd";
    struct Case { const char* name; fnd::Value stored; };
    const Case cases[] = {
        {"a text", "garbage"},
        {"a number", 1},
        {"an archive of another class", otherClass},
        {"a dictionary without a class", {{"_uid", "u1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::UserDefaults::standard().setObject(c.stored, "USER");
        logLines.clear();
        EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
        // Each unreadable read logs exactly one line.
        EXPECT_EQ(logLines.size(), 1u);

        transport->clearRequests();
        ZVUser::getBannerWithblock({});
        std::vector<DecodedRequest> requests = sent();
        ASSERT_EQ(requests.size(), 1u);
        // The request then goes out exactly as when signed out: no entries for an operation that
        // has none of its own.
        EXPECT_TRUE(requests[0].entries.empty());
    }
}
