#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>
#include "Core/HouseLook.h"
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"

class projectDetailsMd;

// Where the three screens that show a project's details differ in its table:
// the investor's details, the project side's own project and the details
// opened from a meeting. Everything else of the table is the same for all.
struct DetailTableVariant {
    // "相关链接" heads section 4 as a section header, above the links row even
    // when the row shows none (the meeting's); otherwise it heads the row
    // itself, inside the cell, and only when the row shows a link.
    bool linksTitleIsSectionHeader = false;
    // A link alone is centred on the middle of the view; otherwise it starts there.
    bool centresSingleLink = true;
    // The app link keeps its place at the right even when alone.
    bool appLinkAlwaysRight = false;
    // The colour of the row titles of "项目详情" ("市场概况", ...).
    gfx::Color rowTitleColor = HouseColors::themeRed;
    // The last section carries a 40-point footer (the "项目计划书" button).
    bool planFooter = false;
};

inline constexpr DetailTableVariant kInvestorDetails {};
inline constexpr DetailTableVariant kOwnProjectDetails {false, false, false, HouseColors::projectTitle, true};
inline constexpr DetailTableVariant kMeetingDetails {true, false, true, HouseColors::themeRed, false};

// What a row of the detail table shows.
enum class DetailRowKind { Summary, Conference, Items, TitledItems, Links, Company, Team };

// The links row's layout number: 1 no link, 2 the app link only, 3 the web
// link only, 4 both. A link counts when its address is a non-empty text.
long linksLayoutNumber(const projectDetailsMd& project);

// Where the views of the links row go, in the row's cell.
struct LinkFrames {
    bool headed = false; // the row holds its own "相关链接" strip at its top
    std::optional<gfx::Rect> webPicture;
    std::optional<gfx::Rect> webButton;
    std::optional<gfx::Rect> appPicture;
    std::optional<gfx::Rect> appButton;
};

// The heights of the rows that measure a project's texts: the meeting text,
// the items rows and the company. A server's megabyte in them takes most of
// the time a table of details costs, so they are measured together, on
// whichever thread reads the project.
struct DetailTextHeights {
    double conference = 0;
    // "投资亮点", the three rows of "项目详情" and "运营数据", in that order.
    std::array<double, 5> items {};
    double company = 0;

    // The height of an items row (sections 2, 3 and 5).
    double itemRow(long section, long row) const;
};

// The detail table of one project for one screen: its sections, rows,
// headers, footers and row heights, and where each item and link goes. Pure
// arithmetic over the model and the text measure, so it is checked without a
// screen, on any thread; the screens' table asks it everything but the
// summary's height, which its cell measures.
//
//   section  header      rows  shows                       height
//   0        (1 high)    1     summary                     the cell's
//   1        会议情况     1     meeting text                its height + 34 (as secondCell lays it out)
//   2        投资亮点     1     investment items            16 + 16n + sum of item heights
//   3        项目详情     3     market, product, business   48 + 16n + sum
//   4        (none)      1     links                       0 without a link, else 158
//   5        运营数据     1     outcomes items              16 + 16n + sum
//   6        公司信息     1     company text                its height + 34
//   7        团队情况     1     members (only when any)     16 + 64m
class ProjectDetailLayout {
public:
    // `project` must outlive the layout.
    ProjectDetailLayout(const DetailTableVariant& variant, const projectDetailsMd& project, long memberCount);

    long numberOfSections() const { return m_memberCount > 0 ? 8 : 7; }
    long numberOfRows(long section) const { return section == 3 ? 3 : 1; }
    DetailRowKind kindOf(long section) const;

    double headerHeight(long section) const;
    // The title of the section's header view; nullopt: the section has no header view.
    std::optional<std::string> headerTitle(long section) const;
    double footerHeight(long section) const;

    // Item rows: the title of a row of "项目详情" (empty elsewhere), its items,
    // where each item goes in the cell, and the row's height.
    static std::string rowTitle(long section, long row);
    std::vector<std::string> itemsOf(long section, long row) const;
    std::vector<gfx::Rect> itemFrames(long section, long row) const;
    double itemRowHeight(long section, long row) const;

    // The meeting text's row: its text (in its cell, secondCell, with these
    // margins) and the margins above and below.
    static constexpr double kConferenceFontSize = 14;
    static constexpr double kConferenceInset = 16;
    static constexpr double kConferenceMargin = 17;
    double conferenceRowHeight() const;
    double companyHeight() const;
    double companyRowHeight() const { return companyHeight() + 34; }
    // The meeting text's, the items rows' and the company's heights at once.
    DetailTextHeights measureTextRows() const;
    double teamRowHeight() const { return 16 + 64.0 * static_cast<double>(m_memberCount); }

    long linksLayout() const { return linksLayoutNumber(m_project); }
    double linksRowHeight() const;
    // The hosting screen's view is as wide as the screen.
    LinkFrames linkFrames() const;

    // The height of one item in the 14-point font, as the row reserves it.
    static double itemHeight(const std::string& item);
    // The width a link's title (its address) takes in the 12-point font.
    static double linkTitleWidth(const std::string& url);

    // A web link's title is at most this wide where it stands, so that a long
    // address truncates instead of running off the view or over the app link.
    static double webTitleLimit(long layout, bool centred, double viewWidth);

private:
    DetailTableVariant m_variant;
    const projectDetailsMd& m_project;
    long m_memberCount;
};
