/*
 * Turns each server action the screens call into a request to its path, with the named entries as
 * the body, and hands the caller's replyBlock to NetworkRequest as the completion. Sign-in, code
 * and registration calls use its sign-in posts, the head portrait a data post, and the rest
 * post(). The requests that register, save, modify, delete, cancel, confirm, remark, submit,
 * upload or send pass their block through change(); the reads and the sign-in code calls leave it
 * unmarked. Actions that name the signed-in person read the uid through getPersonDetail(), and
 * settle their block as not sent when nobody is stored or a required identity is empty.
 */
#include "Core/ZVUser.h"

#include <optional>
#include "Core/MeetingUpdateTable.h"
#include "Core/personLog.h"
#include "Core/StoredUser.h"
#include "Foundation/Log.h"

namespace {

// Which action of the server takes feedback is not known; the application
// has always posted it to the collection query path, and so do we.
constexpr const char* kFeedbackPath = "/collection/query.json";

void post(const std::string& path, const fnd::Value& entries, replyBlock block)
{
    // Each plain post passes a default-constructed progressBlock(); these calls take no progress
    // handler from the screens.
    NetworkRequest::PostRequestWithUrlString(path, entries, std::move(block), progressBlock());
}

// `block` marked as the completion of a request that changes something on the
// server (replyBlock::markAsChange).
replyBlock change(replyBlock block)
{
    // With the mark, a request whose answer is lost can settle as RequestOutcome::ReplyLost rather
    // than as a plain failure.
    block.markAsChange();
    return block;
}

// The stored user's uid for an action that names it; nullopt (and one log
// line) while nobody is stored, and the action is then not sent.
std::optional<std::string> storedUid(const std::string& path)
{
    // Read through getPersonDetail(), so each call takes its own copy of the stored user.
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    if (!user) {
        fnd::log(path + " not sent: nobody is signed in");
        return std::nullopt;
    }
    return user->uid;
}

// One of the seven meeting changes, built from the one table; not sent (and
// settled as such) while an identity it names is missing.
void sendMeetingUpdate(MeetingUpdate operation, const MeetingUpdateValues& values, replyBlock block)
{
    // Stays empty for rows that do not name the stored uid; meetingUpdateEntries() receives it
    // either way.
    std::string uid;
    // The table row decides whether this operation carries the signed-in person's uid.
    if (meetingUpdateRow(operation).namesStoredUid()) {
        std::optional<std::string> stored = storedUid(kMeetingUpdateAction);
        if (!stored) {
            // notSent() settles the block without any request, so the screen's gate opens again
            // and its settled callback still runs.
            NetworkRequest::notSent(std::move(block));
            return;
        }
        uid = *stored;
    }
    std::optional<fnd::Value> entries = meetingUpdateEntries(operation, values, uid);
    // No entries means the values lack an identity the row requires, and the block settles as not
    // sent as well.
    if (!entries) {
        NetworkRequest::notSent(std::move(block));
        return;
    }
    // All seven operations post to kMeetingUpdateAction; only the entries built from their rows
    // differ.
    post(kMeetingUpdateAction, *entries, change(std::move(block)));
}

fnd::Value favoriteEntries(const std::string& favoriteId, const std::string& fieldId, const std::string& field,
                           const std::string& raundId, const std::string& raund, const std::string& cityId,
                           const std::string& city, const std::string& minAmount, const std::string& maxAmount,
                           const std::string& remark)
{
    // Ten text entries, with favoriteId sent under "id".
    return {{"id", favoriteId}, {"fieldId", fieldId}, {"field", field},         {"raundId", raundId},
            {"raund", raund},   {"cityId", cityId},   {"city", city},           {"minAmount", minAmount},
            {"maxAmount", maxAmount}, {"remark", remark}};
}

} // namespace

void ZVUser::loginWithPhoneNumber(const std::string& phone, const std::string& passcode, replyBlock block)
{
    // The phone goes out as "account" and the passcode as "code".
    NetworkRequest::PostLoginWithUlrString("/user/login.json", {{"account", phone}, {"code", passcode}},
                                           std::move(block));
}

void ZVUser::getAuthcodeWithPhineNumber(const std::string& phone, int32_t tpye, replyBlock block)
{
    // tpye is sent unchanged as the number "type".
    NetworkRequest::PostLoginWithUlrString("/user/getAuthCode.json", {{"account", phone}, {"type", tpye}},
                                           std::move(block));
}

void ZVUser::checkAuthcodeWithPhoneNumber(const std::string& phone, const std::string& code, int32_t type,
                                          replyBlock block)
{
    // The same account and type as the code request, plus "code".
    NetworkRequest::PostLoginWithUlrString("/user/checkAuthCode.json",
                                           {{"account", phone}, {"type", type}, {"code", code}}, std::move(block));
}

void ZVUser::regisgeterWithName(const std::string& name, const std::string& organization,
                                const std::string& position, const std::string& weixin, const std::string& phone,
                                std::shared_ptr<const gfx::Image> image, replyBlock block)
{
    // The phone goes out twice, as "account" and as "phone"; the image travels with the
    // registration post.
    NetworkRequest::postResiterWithUrk("/user/register.json",
        {{"account", phone}, {"nickname", name}, {"organization", organization}, {"position", position},
         {"weixin", weixin}, {"phone", phone}},
        std::move(image), change(std::move(block)));
}

void ZVUser::getCheckStatueWithPhone(const std::string& phone, replyBlock block)
{
    // Only "account" is sent to the code-check path, with no type or code.
    NetworkRequest::PostLoginWithUlrString("/user/checkAuthCode.json", {{"account", phone}}, std::move(block));
}

void ZVUser::getBannerWithblock(replyBlock block)
{
    // A default-constructed Value as the body, as for every action here that takes no entries.
    post("/user/getBanner.json", fnd::Value(), std::move(block));
}

void ZVUser::getProjectDictWithBlock(replyBlock block)
{
    // ServiceAccountFetch sends this and stores "data"."huanxinVO" from the reply.
    post("/project/getDict.json", fnd::Value(), std::move(block));
}

void ZVUser::queryProjectWithType(const std::string& type, const std::string& keyWord, const std::string& fields,
                                  const std::string& citys, const std::string& raunds, int32_t pageNo,
                                  replyBlock block)
{
    // Each filter goes out as one text entry, empty ones included, and the page as a number;
    // nothing is checked here.
    post("/project/query.json",
         {{"type", type}, {"keyWord", keyWord}, {"fields", fields}, {"citys", citys}, {"raunds", raunds},
          {"pageNo", pageNo}},
         std::move(block));
}

void ZVUser::collectModifyWithProjectId(const std::string& projectId, const std::string& isDelete, replyBlock block)
{
    // isDelete is sent as the text given, and the request is marked as a change whatever its
    // value.
    post("/collection/modify.json", {{"projectId", projectId}, {"isDelete", isDelete}}, change(std::move(block)));
}

void ZVUser::addNotInterestedWtihprojectId(const std::string& projectId, replyBlock block)
{
    post("/project/addNotInterested.json", {{"projectId", projectId}}, change(std::move(block)));
}

void ZVUser::getProjectDetailWithId(const std::string& projectId, replyBlock block)
{
    // The project id goes out under "id".
    post("/project/getDetails.json", {{"id", projectId}}, std::move(block));
}

void ZVUser::sendForEmailWithUrl(const std::string& bpUrl, const std::string& projectName, replyBlock block)
{
    // projectName is sent under "name".
    post("/project/sendForMail.json", {{"bpUrl", bpUrl}, {"name", projectName}}, change(std::move(block)));
}

void ZVUser::getfollowProjectWithBlock(replyBlock block)
{
    post("/project/getFollowingProjects.json", fnd::Value(), std::move(block));
}

void ZVUser::getCollectionquertyWithpageNo(int32_t pageNo, replyBlock block)
{
    // pageNo is the only entry.
    post("/collection/query.json", {{"pageNo", pageNo}}, std::move(block));
}

void ZVUser::getMeetingTimesWithProjectUid(const std::string& projectUid, replyBlock block)
{
    post("/meeting/getMeetingTimes.json", {{"projectUid", projectUid}}, std::move(block));
}

void ZVUser::saveMeetingWothProjectId(const std::string& projectId, const std::string& projectName,
                                      const std::string& ciytId, const std::string& city, const std::string& address,
                                      int32_t type, const std::string& projectUid, const std::string& meetingTime,
                                      replyBlock block)
{
    // Kept in one place for the log lines below as well as the post.
    const std::string path = "/meeting/saveMeeting.json";
    // Checked first: with nobody stored the request is not sent, whatever the other values are.
    std::optional<std::string> uid = storedUid(path);
    if (!uid) {
        NetworkRequest::notSent(std::move(block));
        return;
    }
    // A meeting must name its project, its project side and its investor.
    for (const auto& [key, value] : {std::pair<const char*, const std::string*> {"projectId", &projectId},
                                     {"projectUid", &projectUid}, {"investmentUid", &*uid}}) {
        // Stops at the first empty value, so only its key is logged; a stored user whose uid is
        // empty is refused like a missing one.
        if (value->empty()) {
            fnd::log(path + " not sent: no \"" + key + "\"");
            NetworkRequest::notSent(std::move(block));
            return;
        }
    }
    // ciytId goes out as "cityId", the stored uid as "investmentUid" and meetingTime as
    // "meetingTimeStr".
    post(path,
         {{"projectId", projectId}, {"projectName", projectName}, {"cityId", ciytId}, {"city", city},
          {"address", address}, {"type", type}, {"investmentUid", *uid}, {"projectUid", projectUid},
          {"meetingTimeStr", meetingTime}},
         change(std::move(block)));
}

void ZVUser::getMeetingListWithStatus(const std::string& status, const std::string& userType, int32_t pageNmber,
                                      replyBlock block)
{
    // pageNmber goes out as "pageNo"; status and userType are sent as the texts given.
    post("/meeting/getMeetings.json", {{"status", status}, {"userType", userType}, {"pageNo", pageNmber}},
         std::move(block));
}

void ZVUser::projectUserGetMeetingsWithstatus(const std::string& status, int32_t pageNo, replyBlock block)
{
    post("/meeting/getProjectMeetings.json", {{"status", status}, {"pageNo", pageNo}}, std::move(block));
}

void ZVUser::projectMakeSureProjectWithId(const std::string& meetingId, const std::string& investmentUid,
                                          replyBlock block)
{
    // The caller's investmentUid goes in the values; whether the stored uid is added too is the
    // table row's choice.
    sendMeetingUpdate(MeetingUpdate::Confirm, {meetingId, investmentUid}, std::move(block));
}

void ZVUser::deleteProjectWithId(const std::string& meetingId, replyBlock block)
{
    // The project side and the investor side delete through different rows of the table.
    sendMeetingUpdate(MeetingUpdate::ProjectDelete, {meetingId}, std::move(block));
}

void ZVUser::investmentUserDeleteMeetingWithId(const std::string& meetingId, replyBlock block)
{
    sendMeetingUpdate(MeetingUpdate::InvestorDelete, {meetingId}, std::move(block));
}

void ZVUser::updateMeetingWithId(const std::string& meetingId, int32_t status, const std::string& investmentRemark,
                                 replyBlock block)
{
    sendMeetingUpdate(MeetingUpdate::Feedback, {meetingId, investmentRemark, status}, std::move(block));
}

void ZVUser::cancleMeetingWithId(const std::string& meetingId, const std::string& projectUid, replyBlock block)
{
    sendMeetingUpdate(MeetingUpdate::InvestorCancel, {meetingId, projectUid}, std::move(block));
}

void ZVUser::projectUserRemarkWithId(const std::string& meetingId, const std::string& projectRemark,
                                     replyBlock block)
{
    sendMeetingUpdate(MeetingUpdate::Remark, {meetingId, projectRemark}, std::move(block));
}

void ZVUser::projectUserCancelMeetingWithId(const std::string& meetingId, const std::string& investmentUid,
                                            replyBlock block)
{
    sendMeetingUpdate(MeetingUpdate::ProjectCancel, {meetingId, investmentUid}, std::move(block));
}

void ZVUser::submitMeetingTimeWithmeetingTimes(const std::string& meetingTimes, replyBlock block)
{
    // Sent as one text entry and marked as a change.
    post("/meeting/submitMeetingTime.json", {{"meetingTimes", meetingTimes}}, change(std::move(block)));
}

void ZVUser::getFavoriteWithblock(replyBlock block)
{
    post("/user/getFavorite.json", fnd::Value(), std::move(block));
}

void ZVUser::setUpFavoriteWithId(const std::string& favoriteId, const std::string& fieldId, const std::string& field,
                                 const std::string& raundId, const std::string& raund, const std::string& cityId,
                                 const std::string& city, const std::string& minAmount, const std::string& maxAmount,
                                 const std::string& remark, replyBlock block)
{
    // The same entries and path as projectUserSetFavoriteWithId.
    post("/user/setFavorite.json",
         favoriteEntries(favoriteId, fieldId, field, raundId, raund, cityId, city, minAmount, maxAmount, remark),
         change(std::move(block)));
}

void ZVUser::projectUserSetFavoriteWithId(const std::string& favoriteId, const std::string& fieldId,
                                          const std::string& field, const std::string& raundId,
                                          const std::string& raund, const std::string& cityId,
                                          const std::string& city, const std::string& minAmount,
                                          const std::string& maxAmount, const std::string& remark, replyBlock block)
{
    // Sends exactly what setUpFavoriteWithId sends.
    post("/user/setFavorite.json",
         favoriteEntries(favoriteId, fieldId, field, raundId, raund, cityId, city, minAmount, maxAmount, remark),
         change(std::move(block)));
}

void ZVUser::feedBackWithfeedback(const std::string& feedback, replyBlock block)
{
    // Marked as a change, though its path is the one getCollectionquertyWithpageNo reads from.
    post(kFeedbackPath, {{"feedback", feedback}}, change(std::move(block)));
}

void ZVUser::updateUserWithorganization(const std::string& organization, const std::string& city,
                                        const std::string& userInfo, const std::string& isProjectRemind,
                                        const std::string& email, replyBlock block)
{
    // isProjectRemind travels as text like the rest, and the stored user is not rewritten here.
    post("/user/updateUser.json",
         {{"organization", organization}, {"city", city}, {"userInfo", userInfo},
          {"isProjectRemind", isProjectRemind}, {"email", email}},
         change(std::move(block)));
}

void ZVUser::postHeadPortaitWithFile(std::shared_ptr<const gfx::Image> image, replyBlock block)
{
    // The image goes through the data post, with a default-constructed Value as the other entries.
    NetworkRequest::PostDataWithUrlString("/user/uploadHeadPortrait.json", fnd::Value(), std::move(image),
                                          change(std::move(block)));
}

void ZVUser::getmeessageWithType(int32_t type, int32_t number, replyBlock block)
{
    // number is sent as "pageNo".
    post("/message/getMessages.json", {{"type", type}, {"pageNo", number}}, std::move(block));
}

void ZVUser::checkAppVersionWithblock(replyBlock block)
{
    post("/user/checkAppVersion.json", fnd::Value(), std::move(block));
}

std::shared_ptr<personLog> ZVUser::getPersonDetail()
{
    // A fresh mutable copy on each call, so callers may change it without touching the shared
    // cached user; nullptr when nobody is stored or the archive cannot be read.
    std::shared_ptr<const personLog> stored = StoredUser::shared().current();
    return stored ? std::make_shared<personLog>(*stored) : nullptr;
}

void ZVUser::storePersonDetail(const personLog& user)
{
    // Going through StoredUser means a failed write is told once per run, and the cache reloads
    // when the defaults report the change.
    StoredUser::shared().store(user);
}

void ZVUser::removePersonDetail()
{
    // The cached user is dropped once the defaults report the change of "USER".
    StoredUser::shared().remove();
}
