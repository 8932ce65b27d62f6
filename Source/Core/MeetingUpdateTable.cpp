/*
 * Holds the seven meeting-change rows, built from small entry helpers, and turns one row plus the
 * caller's values into the ordered fields of a request. A row is found by its enum value.
 * meetingUpdateEntries writes "id" and "flag" first, then each entry by its source, and refuses
 * the whole change with a log line if the meeting id or any identity entry is empty.
 */
#include "Core/MeetingUpdateTable.h"

#include "Foundation/Log.h"

namespace {

using Source = MeetingUpdateEntry::Source;

MeetingUpdateEntry fixed(const char* key, const char* text)
{
    return {key, Source::Fixed, text, false};
}

MeetingUpdateEntry given(const char* key, bool isIdentity)
{
    return {key, Source::Given, "", isIdentity};
}

// An entry that reads the stored uid is always an identity entry, so an empty signed-in uid
// refuses the change.
MeetingUpdateEntry storedUid(const char* key)
{
    return {key, Source::StoredUid, "", true};
}

} // namespace

bool MeetingUpdateRow::namesStoredUid() const
{
    // This is true for the investor-cancel and project-cancel rows, which read the signed-in
    // user's uid.
    for (const MeetingUpdateEntry& entry : entries)
        if (entry.source == Source::StoredUid)
            return true;
    return false;
}

const std::vector<MeetingUpdateRow>& meetingUpdateTable()
{
    // The rows must stay in enum order, because meetingUpdateRow finds a row by position.
    static const std::vector<MeetingUpdateRow> table = {
        {MeetingUpdate::Confirm, "1", "confirm", {fixed("status", "2"), given("investmentUid", true)}, 2},
        {MeetingUpdate::ProjectDelete, "2", "project side's delete", {fixed("status", "5")}, std::nullopt},
        {MeetingUpdate::InvestorDelete, "3", "investor's delete", {}, std::nullopt},
        {MeetingUpdate::Feedback, "4", "feedback",
         {{"status", Source::GivenNumber}, given("investmentRemark", false)}, std::nullopt},
        {MeetingUpdate::InvestorCancel, "5", "investor's cancel",
         {fixed("status", "4"), storedUid("investmentUid"), given("projectUid", true)}, 4},
        {MeetingUpdate::Remark, "6", "remark", {given("projectRemark", false)}, std::nullopt},
        {MeetingUpdate::ProjectCancel, "7", "project side's refusal or cancel",
         {fixed("status", "4"), given("investmentUid", true), storedUid("projectUid")}, 4},
    };
    return table;
}

const MeetingUpdateRow& meetingUpdateRow(MeetingUpdate operation)
{
    const std::vector<MeetingUpdateRow>& table = meetingUpdateTable();
    // Confirm (1) maps to index 0, and ProjectCancel (7) maps to index 6.
    return table[static_cast<size_t>(operation) - 1];
}

std::optional<fnd::Value> meetingUpdateEntries(MeetingUpdate operation, const MeetingUpdateValues& values,
                                               const std::string& storedUid)
{
    const MeetingUpdateRow& row = meetingUpdateRow(operation);
    // The lambda logs a line, and its std::nullopt becomes the function's empty result.
    auto refuse = [&row](const char* key) {
        fnd::log(std::string(kMeetingUpdateAction) + " not sent: the " + row.name + " has no \"" + key + "\"");
        return std::nullopt;
    };
    if (values.meetingId.empty())
        return refuse("id");
    fnd::Value entries {{"id", values.meetingId}, {"flag", row.flag}};
    for (const MeetingUpdateEntry& entry : row.entries) {
        switch (entry.source) {
        case Source::Fixed:
            entries[entry.key] = entry.fixedText;
            break;
        case Source::GivenNumber:
            entries[entry.key] = values.givenNumber;
            break;
        case Source::Given:
        case Source::StoredUid: {
            const std::string& text = entry.source == Source::Given ? values.given : storedUid;
            // Only identity entries refuse an empty value. Remarks may be sent empty, and the
            // given number is never checked. For example, InvestorCancel with an empty stored uid
            // stops at "investmentUid".
            if (entry.isIdentity && text.empty())
                return refuse(entry.key);
            entries[entry.key] = text;
            break;
        }
        }
    }
    return entries;
}
