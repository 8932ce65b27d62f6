#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Core/NetworkRequest.h"

class personLog;

// The API facade: one class operation per server action. Each builds the
// action's entries, sends them through NetworkRequest and hands the decoded
// reply, unchanged, to `block` (on the main queue, only for statuses 200-299);
// the block's settled path hears of every request, sent or not.
// It never looks into a reply; the reply convention is each caller's business.
// Texts are sent as given ("" for nothing); integers as numbers.
//
// The three operations that name the stored user's uid (saveMeetingWothProjectId,
// cancleMeetingWithId, projectUserCancelMeetingWithId) are not sent while nobody
// is stored, with one log line; neither is the head-portrait upload. The seven
// meeting changes follow the one table of MeetingUpdateTable.h, and neither they
// nor a meeting's save are sent with an empty identity (meeting id, projectId,
// a uid), also with one log line.
//
// The operations that change something on the server mark their block as a
// change (replyBlock::markAsChange): registration, collect, not interested,
// the business plan by mail, a meeting's save, its seven changes and the
// offered times, both preference saves, feedback, the profile and the head
// portrait. The others only read; asking for a code again is a new code.
class ZVUser {
public:
    // Sign-in, codes and registration (device parameters only).
    static void loginWithPhoneNumber(const std::string& phone, const std::string& passcode, replyBlock block);
    // type 1 sign-in, 2 registration.
    static void getAuthcodeWithPhineNumber(const std::string& phone, int32_t tpye, replyBlock block);
    // The code travels as typed, so leading zeros are kept.
    static void checkAuthcodeWithPhoneNumber(const std::string& phone, const std::string& code, int32_t type,
                                             replyBlock block);
    static void regisgeterWithName(const std::string& name, const std::string& organization,
                                   const std::string& position, const std::string& weixin, const std::string& phone,
                                   std::shared_ptr<const gfx::Image> image, replyBlock block);
    static void getCheckStatueWithPhone(const std::string& phone, replyBlock block);

    // Projects.
    static void getBannerWithblock(replyBlock block);
    static void getProjectDictWithBlock(replyBlock block);
    static void queryProjectWithType(const std::string& type, const std::string& keyWord, const std::string& fields,
                                     const std::string& citys, const std::string& raunds, int32_t pageNo,
                                     replyBlock block);
    // isDelete "1" removes the collection, "" adds it.
    static void collectModifyWithProjectId(const std::string& projectId, const std::string& isDelete,
                                           replyBlock block);
    static void addNotInterestedWtihprojectId(const std::string& projectId, replyBlock block);
    // An empty id asks for the signed-in project side's own project.
    static void getProjectDetailWithId(const std::string& projectId, replyBlock block);
    static void sendForEmailWithUrl(const std::string& bpUrl, const std::string& projectName, replyBlock block);
    static void getfollowProjectWithBlock(replyBlock block);
    static void getCollectionquertyWithpageNo(int32_t pageNo, replyBlock block);

    // Meetings. The changes all post to "/meeting/updateMeeting.json" with a "flag".
    static void getMeetingTimesWithProjectUid(const std::string& projectUid, replyBlock block);
    // type 1 face-to-face, 2 phone call.
    static void saveMeetingWothProjectId(const std::string& projectId, const std::string& projectName,
                                         const std::string& ciytId, const std::string& city,
                                         const std::string& address, int32_t type, const std::string& projectUid,
                                         const std::string& meetingTime, replyBlock block);
    static void getMeetingListWithStatus(const std::string& status, const std::string& userType, int32_t pageNmber,
                                         replyBlock block);
    static void projectUserGetMeetingsWithstatus(const std::string& status, int32_t pageNo, replyBlock block);
    static void projectMakeSureProjectWithId(const std::string& meetingId, const std::string& investmentUid,
                                             replyBlock block); // flag 1
    static void deleteProjectWithId(const std::string& meetingId, replyBlock block); // flag 2
    static void investmentUserDeleteMeetingWithId(const std::string& meetingId, replyBlock block); // flag 3
    static void updateMeetingWithId(const std::string& meetingId, int32_t status,
                                    const std::string& investmentRemark, replyBlock block); // flag 4
    static void cancleMeetingWithId(const std::string& meetingId, const std::string& projectUid,
                                    replyBlock block); // flag 5
    static void projectUserRemarkWithId(const std::string& meetingId, const std::string& projectRemark,
                                        replyBlock block); // flag 6
    static void projectUserCancelMeetingWithId(const std::string& meetingId, const std::string& investmentUid,
                                               replyBlock block); // flag 7
    static void submitMeetingTimeWithmeetingTimes(const std::string& meetingTimes, replyBlock block);

    // Profile, preferences, messages, version.
    static void getFavoriteWithblock(replyBlock block);
    static void setUpFavoriteWithId(const std::string& favoriteId, const std::string& fieldId,
                                    const std::string& field, const std::string& raundId, const std::string& raund,
                                    const std::string& cityId, const std::string& city, const std::string& minAmount,
                                    const std::string& maxAmount, const std::string& remark, replyBlock block);
    static void projectUserSetFavoriteWithId(const std::string& favoriteId, const std::string& fieldId,
                                             const std::string& field, const std::string& raundId,
                                             const std::string& raund, const std::string& cityId,
                                             const std::string& city, const std::string& minAmount,
                                             const std::string& maxAmount, const std::string& remark,
                                             replyBlock block);
    // Posts its one entry "feedback" to "/collection/query.json" (the same path
    // as the collection list; the server's own feedback action is not known).
    static void feedBackWithfeedback(const std::string& feedback, replyBlock block);
    static void updateUserWithorganization(const std::string& organization, const std::string& city,
                                           const std::string& userInfo, const std::string& isProjectRemind,
                                           const std::string& email, replyBlock block);
    static void postHeadPortaitWithFile(std::shared_ptr<const gfx::Image> image, replyBlock block);
    // type 1 investor, 2 project side; number is the page.
    static void getmeessageWithType(int32_t type, int32_t number, replyBlock block);
    static void checkAppVersionWithblock(replyBlock block);

    // The stored user, a new object on every call (a copy of the one
    // StoredUser keeps until "USER" changes); nullptr when nobody is stored.
    // An unreadable "USER" entry reads as signed out, with a log line.
    static std::shared_ptr<personLog> getPersonDetail();
    // Archives `user` and stores it under "USER" (sign-in, profile and settings);
    // removes it (sign-out). A failed write is told once (StoredUser).
    static void storePersonDetail(const personLog& user);
    static void removePersonDetail();
};
