#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Core/MeetingUpdateTable.h"
#include "Core/replyBlock.h"
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// A meeting between one investor and one project side, filled once from one
// entry of a meeting list's "data"."meetings" and never changed afterwards;
// the list screen that holds it owns it. Every text may be absent (nullopt),
// which differs from an empty text: a cell shows the project side's phone line
// for any `projectPhone` that is present, even an empty one.
//
// Filling, key by key: a key that names a field sets it ("id" sets `myid`);
// numbers become their decimal digits in text fields (a 13-digit millisecond
// stamp stays exact), numbers and decimal texts their integer in `type` and
// `status`; null, other kinds and unknown keys leave the field as it was.
//
// The changes of a meeting are the seven operations of MeetingUpdateTable.h.
class meetingLIstMd {
public:
    // Kind of meeting (`type`).
    static constexpr int32_t kFaceToFace = 1;
    static constexpr int32_t kPhoneCall = 2;

    // Status codes with a rule of their own (`status`); others have none.
    static constexpr int32_t kConfirmed = 2;
    static constexpr int32_t kCancelled = 4;       // cancelled or refused; only these can be deleted
    static constexpr int32_t kAwaitingFeedback = 5; // ended, the investor's feedback awaited
    static constexpr int32_t kKeepsFollowing = 6;  // feedback "保持跟进"
    static constexpr int32_t kStoppedFollowing = 7; // feedback "不跟进"

    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);
    static const fnd::FieldTable<meetingLIstMd>& fieldTable();

    // Any type but 1 is shown as a phone call, without place or map.
    bool isFaceToFace() const { return type == kFaceToFace; }
    bool isCancelled() const { return status == kCancelled; }
    // The text of a field, "" when absent.
    static const std::string& text(const std::optional<std::string>& field);

    std::optional<std::string> myid;
    std::optional<std::string> organization;
    std::optional<std::string> projectId;
    std::optional<std::string> projectName;
    int32_t type = 0;
    std::optional<std::string> address;
    int32_t status = 0;
    std::optional<std::string> investmentUid;
    std::optional<std::string> investmentName;
    std::optional<std::string> investmentPhone;
    std::optional<std::string> projectUid;
    std::optional<std::string> projectUsername;
    std::optional<std::string> projectPhone;
    std::optional<std::string> statusStr;
    std::optional<std::string> meetingTime; // milliseconds since 1970 UTC, decimal
    std::optional<std::string> faName;
    std::optional<std::string> faPhone;
    std::optional<std::string> projectRemark;
    std::optional<std::string> investmentRemark;
};

// The lists meetings are loaded under, one per heading, each through its own
// facade operation ("pageNo" from 1).
struct MeetingListFilter {
    enum class Role { Investor, ProjectSide };
    Role role;
    const char* action;   // "/meeting/getMeetings.json" or "/meeting/getProjectMeetings.json"
    const char* status;   // the server's filter name
    const char* userType; // "invest" for the investor's lists, nullptr otherwise
    const char* heading;  // "未结束", "已结束", "待确认", "已确认"

    // Asks the server for page `pageNo` of this list.
    void requestPage(int32_t pageNo, replyBlock block) const;

    static const std::vector<MeetingListFilter>& all();
    static const MeetingListFilter& investorUnfinished();
    static const MeetingListFilter& investorEnded();
    static const MeetingListFilter& projectNotConfirmed();
    static const MeetingListFilter& projectConfirmed();
    static const MeetingListFilter& projectEnded();
};
