/*
 * Answers every shape and geometry question of a project's detail table from a borrowed model, a
 * screen variant and a member count: which sections exist and what kind each is, header and footer
 * sizes, where each item and link goes, and how tall the text rows are. Each answer reads the
 * model again, so the layout holds no state beyond its three inputs. Items are split from the part
 * of a text a label keeps and measured with helperTool; the meeting and company texts are measured
 * with gfx::measure. measureTextRows gathers the costly heights into a DetailTextHeights, which
 * itemRow then indexes by section and row.
 */
#include "Projects/ProjectDetailLayout.h"

#include <algorithm>
#include "Core/ScreenSize.h"
#include "Core/helperTool.h"
#include "Graphics/TextLayout.h"
#include "Projects/projectDetailsMd.h"

namespace {

constexpr double kHeaderHeight = 40;
constexpr double kItemGap = 16;
// Room above the items of "项目详情" for the row title that the cell puts at y 16, 16 high.
constexpr double kTitledItemsTop = 32;
constexpr double kLinkPicture = 48;
constexpr double kLinkMargin = 8;
// The middle of the web link's picture when both links show.
constexpr double kWebLinkMiddle = 84;
// The app link's left edge is this far in from the view's right edge, which leaves 60 points to
// its right for a 48-point picture.
constexpr double kAppLinkInset = 108;

// Maps an items row to the model's text. Rows of section 3 past 1 all fall to business. Any
// section without items gets a static default, so a reference can be returned for every input.
const projectDetailsMd::Text& itemText(const projectDetailsMd& project, long section, long row)
{
    static const projectDetailsMd::Text none;
    switch (section) {
    case 2: return project.investment;
    case 3: return row == 0 ? project.market : row == 1 ? project.product : project.business;
    case 5: return project.outcomes;
    default: return none;
    }
}

} // namespace

// Follows the order measureTextRows fills: section 2 reads items[0]; section 3's row is clamped to
// 0…2 before the offset, so row 1 reads items[2] and row 7 reads items[3]; every other section, 5
// included, reads items[4].
double DetailTextHeights::itemRow(long section, long row) const
{
    switch (section) {
    case 2: return items[0];
    case 3: return items[static_cast<size_t>(1 + std::clamp(row, 0L, 2L))];
    default: return items[4];
    }
}

long linksLayoutNumber(const projectDetailsMd& project)
{
    const bool app = projectDetailsMd::isPresent(project.iosUrl);
    const bool web = projectDetailsMd::isPresent(project.url);
    if (app && web)
        return 4;
    if (web)
        return 3;
    return app ? 2 : 1;
}

// A negative count is clamped to 0, so the table has 7 sections and a team height of 16.
ProjectDetailLayout::ProjectDetailLayout(const DetailTableVariant& variant, const projectDetailsMd& project,
                                         long memberCount)
    : m_variant(variant)
    , m_project(project)
    , m_memberCount(std::max(0L, memberCount))
{
}

// Sections 2 and 5 are Items through the default, as is any section number outside 0…7.
DetailRowKind ProjectDetailLayout::kindOf(long section) const
{
    switch (section) {
    case 0: return DetailRowKind::Summary;
    case 1: return DetailRowKind::Conference;
    case 3: return DetailRowKind::TitledItems;
    case 4: return DetailRowKind::Links;
    case 6: return DetailRowKind::Company;
    case 7: return DetailRowKind::Team;
    default: return DetailRowKind::Items;
    }
}

double ProjectDetailLayout::headerHeight(long section) const
{
    // Section 0 gets a 1-point header and no header view.
    if (section == 0)
        return 1;
    // Without a section header, the links title lives inside the cell, so section 4 takes no
    // header height.
    if (section == 4 && !m_variant.linksTitleIsSectionHeader)
        return 0;
    return kHeaderHeight;
}

std::optional<std::string> ProjectDetailLayout::headerTitle(long section) const
{
    switch (section) {
    case 1: return "会议情况";
    case 2: return "投资亮点";
    case 3: return "项目详情";
    case 4: return m_variant.linksTitleIsSectionHeader ? std::optional<std::string>("相关链接") : std::nullopt;
    case 5: return "运营数据";
    case 6: return "公司信息";
    case 7: return "团队情况";
    default: return std::nullopt;
    }
}

double ProjectDetailLayout::footerHeight(long section) const
{
    // Only the last section, which is 6 or 7 depending on the member count, gets the 40-point
    // footer, and only in a variant with planFooter.
    return m_variant.planFooter && section == numberOfSections() - 1 ? kHeaderHeight : 0;
}

std::string ProjectDetailLayout::rowTitle(long section, long row)
{
    if (section != 3)
        return {};
    // Any row past 1 gets the third title, matching itemText.
    return row == 0 ? "市场概况" : row == 1 ? "产品概述" : "商业模式";
}

std::vector<std::string> ProjectDetailLayout::itemsOf(long section, long row) const
{
    const projectDetailsMd::Text& text = itemText(m_project, section, row);
    // A missing text yields no items, so the row is only its gaps.
    if (!text)
        return {};
    // Of a server's megabyte only the part a label lays out can show: the
    // items are read from that part, not split out of (and copied from) the
    // whole text each time a row is measured or filled.
    return projectDetailsMd::items(gfx::TextLayout::keptPart(*text));
}

// Frames stack from the top of the cell: section 3 starts at 32, below its title. Each item is
// preceded by a 16-point gap, inset 16 from each side. For example, items 20 and 30 high in
// section 2 land at y 16 and y 52.
std::vector<gfx::Rect> ProjectDetailLayout::itemFrames(long section, long row) const
{
    std::vector<gfx::Rect> frames;
    double y = section == 3 ? kTitledItemsTop : 0;
    for (const std::string& item : itemsOf(section, row)) {
        y += kItemGap;
        const double height = itemHeight(item);
        frames.push_back({16, y, screenWidth() - 32, height});
        y += height;
    }
    return frames;
}

double ProjectDetailLayout::itemRowHeight(long section, long row) const
{
    // Agrees with itemFrames plus a trailing gap. The same two items give 16 + (16+20) + (16+30) =
    // 98, so the last frame ends at 82 with 16 below it.
    double height = kItemGap + (section == 3 ? kTitledItemsTop : 0);
    for (const std::string& item : itemsOf(section, row))
        height += kItemGap + itemHeight(item);
    return height;
}

double ProjectDetailLayout::conferenceRowHeight() const
{
    const std::string& text = projectDetailsMd::shown(m_project.conference);
    const gfx::TextStyle style {gfx::Font::system(kConferenceFontSize)};
    const double width = screenWidth() - 2 * kConferenceInset;
    // An empty text skips measuring, so the row is just its two margins, 34.
    const double textHeight = text.empty() ? 0 : gfx::measure(text, style, width).size.height;
    return kConferenceMargin + textHeight + kConferenceMargin;
}

DetailTextHeights ProjectDetailLayout::measureTextRows() const
{
    DetailTextHeights heights;
    heights.conference = conferenceRowHeight();
    // This order is what itemRow's indices rely on; reordering one side breaks the other.
    heights.items = {itemRowHeight(2, 0), itemRowHeight(3, 0), itemRowHeight(3, 1), itemRowHeight(3, 2),
                     itemRowHeight(5, 0)};
    heights.company = companyRowHeight();
    return heights;
}

double ProjectDetailLayout::companyHeight() const
{
    const gfx::TextStyle style {gfx::Font::system(14)};
    return gfx::measure(projectDetailsMd::shown(m_project.company), style, screenWidth() - 20, 1000).size.height;
}

double ProjectDetailLayout::linksRowHeight() const
{
    // Without any link the row is 0 high, even in the variant whose section header still shows
    // "相关链接".
    if (linksLayout() == 1)
        return 0;
    // The 40-point difference is the header strip that linkFrames puts inside the cell when the
    // title is not a section header.
    return m_variant.linksTitleIsSectionHeader ? 118 : 158;
}

// With both links, the web title centred on 84 may reach 8 from the left edge: 2 × (84 − 8) = 152.
// A centred lone link may span the view less 8 each side. A lone link starting at the middle may
// run to 8 short of the right edge.
double ProjectDetailLayout::webTitleLimit(long layout, bool centred, double viewWidth)
{
    if (layout == 4)
        return 2 * (kWebLinkMiddle - kLinkMargin);
    return centred ? viewWidth - 2 * kLinkMargin : viewWidth / 2 - kLinkMargin;
}

LinkFrames ProjectDetailLayout::linkFrames() const
{
    const double viewWidth = screenWidth();
    LinkFrames frames;
    const long layout = linksLayout();
    // No link: every frame stays empty and headed stays false.
    if (layout == 1)
        return frames;
    frames.headed = !m_variant.linksTitleIsSectionHeader;
    // Everything shifts down by 40 when the cell carries its own title strip; pictures go 16 below
    // that and buttons 74 below.
    const double top = frames.headed ? kHeaderHeight : 0;
    const double pictureY = top + 16;
    const double buttonY = top + 74;
    const bool centred = m_variant.centresSingleLink;
    const double middle = viewWidth / 2;

    if (layout == 3 || layout == 4) {
        // The web button is only as wide as its address needs, capped by webTitleLimit.
        const double w = std::min(linkTitleWidth(projectDetailsMd::shown(m_project.url)),
                                  webTitleLimit(layout, centred, viewWidth));
        if (layout == 4) {
            frames.webPicture = gfx::Rect {kWebLinkMiddle - kLinkPicture / 2, pictureY, kLinkPicture, kLinkPicture};
            frames.webButton = gfx::Rect {kWebLinkMiddle - w / 2, buttonY, w, 30};
        } else {
            frames.webPicture = gfx::Rect {centred ? middle - kLinkPicture / 2 : middle, pictureY, kLinkPicture,
                                           kLinkPicture};
            frames.webButton = gfx::Rect {centred ? middle - w / 2 : middle, buttonY, w, 30};
        }
    }
    // A lone app link goes at the middle (centred or starting there) unless the variant keeps it
    // at the right. Here its button takes the picture's 48 × 48 size.
    if (layout == 2 && !m_variant.appLinkAlwaysRight) {
        const double x = centred ? middle - kLinkPicture / 2 : middle;
        frames.appPicture = gfx::Rect {x, pictureY, kLinkPicture, kLinkPicture};
        frames.appButton = gfx::Rect {x, buttonY, kLinkPicture, kLinkPicture};
    } else if (layout == 2 || layout == 4) {
        frames.appPicture = gfx::Rect {viewWidth - kAppLinkInset, pictureY, kLinkPicture, kLinkPicture};
        frames.appButton = gfx::Rect {viewWidth - kAppLinkInset, buttonY, 50, 30};
    }
    return frames;
}

double ProjectDetailLayout::itemHeight(const std::string& item)
{
    return helperTool::calculateheight(item, 14).height();
}

double ProjectDetailLayout::linkTitleWidth(const std::string& url)
{
    return helperTool::calculateheight(url, 12).width();
}
