#pragma once
#include <string>
#include <vector>
#include "Graphics/Image.h"

class personLog;

// The rows of personal information, in the order of the investor's layout;
// the project side's leaves out organization, position and city.
enum class ProfileRow { Portrait, Name, Organization, Position, Email, Weixin, Phone, City, Introduction };

// What personal information shows and will save: the stored user's profile
// as it was when the screen was built, with the user's unsaved changes. The
// rows are drawn from it and the save reads it, so a row rebuilt at any time
// shows the same thing and nothing depends on finding a view again.
class ProfileDraft {
public:
    // "/user/updateUser.json" always carries all five entries; whatever this
    // layout does not change goes as the empty text.
    struct UpdateEntries {
        std::string organization;
        std::string city;
        std::string userInfo;
        std::string isProjectRemind;
        std::string email;
    };

    ProfileDraft() = default;
    ProfileDraft(const personLog& user, bool projectSide);

    bool isProjectSide() const { return m_projectSide; }
    const std::vector<ProfileRow>& rows() const;
    // The row at `index`, or the name row for an index outside the layout.
    ProfileRow rowAt(long index) const;
    // The index of `row` in this layout, or -1.
    long indexOf(ProfileRow row) const;

    static const char* title(ProfileRow row);
    // What the row's value label shows.
    std::string valueText(ProfileRow row) const;
    // Whether that is the text for a missing value ("请选择城市", "说点什么吧").
    bool showsPlaceholder(ProfileRow row) const;
    // Whether the e-mail row takes an entry (no e-mail stored yet).
    bool takesEmail() const { return storedEmail.empty(); }
    // The text the introduction editor starts from.
    std::string introductionForEditor() const;

    UpdateEntries updateEntries() const;

    std::string uid;
    std::string nickname;
    std::string organization;
    std::string position;
    std::string storedEmail;
    std::string weixin;
    std::string account;
    std::string city;     // empty: none chosen
    std::string userInfo; // empty: none written
    std::string typedEmail;
    gfx::ImagePtr portrait;

private:
    bool m_projectSide = false;
};

// What the rows show while a value is missing.
inline constexpr const char* kNoCityText = "请选择城市";
inline constexpr const char* kNoIntroductionText = "说点什么吧";
