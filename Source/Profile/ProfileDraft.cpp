/*
 * Holds a copy of the signed-in user's profile fields plus unsaved edits, and answers everything
 * personal information asks: which rows the layout has, their titles and shown values, and what a
 * save sends. The layout is fixed by the project-side flag given to the constructor; rows, rowAt
 * and indexOf all read the same static vector, so table indices and row kinds agree. An empty city
 * or introduction shows its placeholder text, which updateEntries turns back into empty text.
 */
#include "Profile/ProfileDraft.h"

#include "Core/personLog.h"

ProfileDraft::ProfileDraft(const personLog& user, bool projectSide)
    : uid(user.uid)
    , nickname(user.nickname)
    , organization(user.organization)
    , position(user.position)
    , storedEmail(user.email)
    , weixin(user.weixin)
    , account(user.account)
    , city(user.city)
    , userInfo(user.userInfo)
    , m_projectSide(projectSide)
{
}

const std::vector<ProfileRow>& ProfileDraft::rows() const
{
    // Static, so rows() can return a reference that stays valid for the whole program.
    static const std::vector<ProfileRow> investor{ProfileRow::Portrait, ProfileRow::Name,   ProfileRow::Organization,
                                                  ProfileRow::Position, ProfileRow::Email,  ProfileRow::Weixin,
                                                  ProfileRow::Phone,    ProfileRow::City,   ProfileRow::Introduction};
    static const std::vector<ProfileRow> projectSide{ProfileRow::Portrait, ProfileRow::Name,  ProfileRow::Email,
                                                     ProfileRow::Weixin,   ProfileRow::Phone, ProfileRow::Introduction};
    return m_projectSide ? projectSide : investor;
}

ProfileRow ProfileDraft::rowAt(long index) const
{
    const std::vector<ProfileRow>& layout = rows();
    // An index outside the layout, e.g. 6 on the project side's six rows, yields Name instead of
    // reading past the vector.
    if (index < 0 || index >= static_cast<long>(layout.size()))
        return ProfileRow::Name;
    return layout[static_cast<size_t>(index)];
}

long ProfileDraft::indexOf(ProfileRow row) const
{
    const std::vector<ProfileRow>& layout = rows();
    for (size_t index = 0; index < layout.size(); ++index)
        if (layout[index] == row)
            return static_cast<long>(index);
    // -1 when the row is not in this layout, e.g. City or Organization on the project side.
    return -1;
}

const char* ProfileDraft::title(ProfileRow row)
{
    switch (row) {
    case ProfileRow::Portrait:
        return "头像";
    case ProfileRow::Name:
        return "姓名";
    case ProfileRow::Organization:
        return "机构";
    case ProfileRow::Position:
        return "职位";
    case ProfileRow::Email:
        return "邮箱";
    case ProfileRow::Weixin:
        return "微信";
    case ProfileRow::Phone:
        return "电话";
    case ProfileRow::City:
        return "常驻城市";
    case ProfileRow::Introduction:
        return "个人简介";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string ProfileDraft::valueText(ProfileRow row) const
{
    switch (row) {
    case ProfileRow::Portrait:
        return {};
    case ProfileRow::Name:
        return nickname;
    case ProfileRow::Organization:
        return organization;
    case ProfileRow::Position:
        return position;
    case ProfileRow::Email:
        return storedEmail;
    case ProfileRow::Weixin:
        return weixin;
    case ProfileRow::Phone:
        return account;
    case ProfileRow::City:
        // An empty city shows "请选择城市"; showsPlaceholder reports exactly this case and the matching
        // introduction one.
        return city.empty() ? kNoCityText : city;
    case ProfileRow::Introduction:
        return userInfo.empty() ? kNoIntroductionText : userInfo;
    }
    return {};
}

bool ProfileDraft::showsPlaceholder(ProfileRow row) const
{
    return (row == ProfileRow::City && city.empty()) || (row == ProfileRow::Introduction && userInfo.empty());
}

std::string ProfileDraft::introductionForEditor() const
{
    return userInfo.empty() ? kNoIntroductionText : userInfo;
}

ProfileDraft::UpdateEntries ProfileDraft::updateEntries() const
{
    UpdateEntries entries;
    // The editor can hand back the placeholder itself as text; it goes as empty so "说点什么吧" is not
    // saved as an introduction.
    entries.userInfo = userInfo == kNoIntroductionText ? std::string() : userInfo;
    // Only an e-mail typed on this screen is sent, not the stored one; isProjectRemind stays empty
    // in both layouts.
    entries.email = typedEmail;
    // The project side has no organization or city rows, so those two entries go as empty text.
    if (!m_projectSide) {
        entries.organization = organization;
        entries.city = city == kNoCityText ? std::string() : city;
    }
    return entries;
}
