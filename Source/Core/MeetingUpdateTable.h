#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Foundation/Value.h"

// The seven changes of a meeting. All are posted to "/meeting/updateMeeting.json"
// with "id" (the meeting) and "flag" (the operation), then the row's entries in
// order. The facade's seven meeting operations and the meeting screens read
// this one table:
//
//   flag  operation                  entries after "id", "flag"                       status afterwards
//   1     confirm                    "status" "2", "investmentUid" given              2
//   2     project side deletes       "status" "5"                                     left the project side's ended list
//   3     investor deletes           (none)                                           left the investor's ended list
//   4     feedback                   "status" given number, "investmentRemark" given  6 or 7, as sent
//   5     investor cancels           "status" "4", "investmentUid" stored uid,        4
//                                    "projectUid" given
//   6     remark                     "projectRemark" given                            unchanged
//   7     project side refuses or    "status" "4", "investmentUid" given,             4
//         cancels                    "projectUid" stored uid
//
// An identity entry (the meeting id, a uid) is never sent empty: the change is
// then not sent at all, with one log line.
enum class MeetingUpdate { Confirm = 1, ProjectDelete, InvestorDelete, Feedback, InvestorCancel, Remark, ProjectCancel };

struct MeetingUpdateEntry {
    enum class Source {
        Fixed,        // always `fixedText`
        Given,        // the caller's text
        GivenNumber,  // the caller's number, as a number
        StoredUid,    // the signed-in user's uid
    };
    const char* key;
    Source source;
    const char* fixedText = "";
    bool isIdentity = false;
};

struct MeetingUpdateRow {
    MeetingUpdate operation;
    const char* flag;
    const char* name; // for log lines
    std::vector<MeetingUpdateEntry> entries;
    // The status the meeting has afterwards, when the operation sets one itself
    // (feedback sets the number it is given).
    std::optional<int32_t> statusAfter;

    bool namesStoredUid() const;
};

// What a caller gives for one change.
struct MeetingUpdateValues {
    std::string meetingId {};
    std::string given {};  // the one text the operation takes (a uid or a remark)
    int32_t givenNumber = 0; // feedback's choice
};

inline constexpr const char* kMeetingUpdateAction = "/meeting/updateMeeting.json";

// The seven rows in flag order.
const std::vector<MeetingUpdateRow>& meetingUpdateTable();
const MeetingUpdateRow& meetingUpdateRow(MeetingUpdate operation);

// The entries of one change in the order they are sent, or nullopt (and one
// log line) when an identity entry would be empty. `storedUid` is read only by
// the operations that name the signed-in user.
[[nodiscard]] std::optional<fnd::Value> meetingUpdateEntries(MeetingUpdate operation, const MeetingUpdateValues& values,
                                                             const std::string& storedUid);
