/*
 * Lays out a WebPage's pieces top to bottom, guessing heights from each piece's counts until a
 * measured text height or a fitted picture height replaces them. Pieces are grouped in runs of
 * kRunLength that cache their top, their height and the spacing they pass on. A change to a piece
 * or to the width only marks runs stale, so update() re-walks those runs and shifts the rest.
 * After reset(), placesBetween() gives frames for a vertical range, and the caller reports
 * measured heights and picture sizes back.
 */
#include "UI/WebPageLayout.h"

#include <algorithm>
#include <cmath>
#include "Graphics/TextLayout.h"
#include "UI/WebPage.h"

namespace ui {

namespace {

// How far each level of list moves in; the marker sits in the room it leaves.
constexpr double kListIndent = 26;
// However deep a list, its text keeps this share of the page's width.
constexpr double kLeastTextShare = 0.5;
constexpr double kMarkerGap = 4;
constexpr gfx::Color kHeadingInk = gfx::Color::rgb(34, 34, 34);
constexpr gfx::Color kBodyInk = gfx::Color::rgb(51, 51, 51);
constexpr double kBodySize = 15;

bool isPicture(const WebPagePiece& piece)
{
    return piece.kind == HtmlBlockKind::Image;
}

} // namespace

WebPageLook WebPageLayout::lookOf(const WebPagePiece& piece)
{
    switch (piece.kind) {
    case HtmlBlockKind::Heading: {
        constexpr double kHeadingSizes[] = {22, 19, 17, 16, 15, 15};
        const int level = std::clamp<int>(piece.level, 1, 6);
        // Headings 1 and 2 get 16 above and the rest 12; every heading keeps 8 below, list items
        // 6, and paragraphs and pictures 10.
        return {gfx::Font::boldSystem(kHeadingSizes[level - 1]), kHeadingInk, level <= 2 ? 16.0 : 12.0, 8};
    }
    case HtmlBlockKind::ListItem:
        return {gfx::Font::system(kBodySize), kBodyInk, 0, 6};
    case HtmlBlockKind::Paragraph:
    case HtmlBlockKind::Image:
        break;
    }
    return {gfx::Font::system(kBodySize), kBodyInk, 0, 10};
}

size_t WebPageLayout::kindIndex(const WebPagePiece& piece)
{
    switch (piece.kind) {
    // Slots 0–5 are for heading levels, 6 for list items and 7 for paragraphs and pictures,
    // matching the eight entries of m_metrics.
    case HtmlBlockKind::Heading: return static_cast<size_t>(std::clamp<int>(piece.level, 1, 6) - 1);
    case HtmlBlockKind::ListItem: return 6;
    case HtmlBlockKind::Paragraph:
    case HtmlBlockKind::Image: break;
    }
    return 7;
}

void WebPageLayout::reset(const WebPage* page)
{
    m_page = page;
    const size_t count = page ? page->size() : 0;
    m_heights.assign(count, -1);
    m_pictureSizes.clear();
    m_runs.assign((count + kRunLength - 1) / kRunLength, Run{});
    m_stale = true;
    // Metrics depend only on the fonts, so they are measured once; a filled first slot means this
    // is already done.
    if (m_metrics[0].fontSize > 0)
        return;
    for (int index = 0; index < 8; ++index) {
        WebPagePiece piece;
        piece.kind = index < 6 ? HtmlBlockKind::Heading : index == 6 ? HtmlBlockKind::ListItem : HtmlBlockKind::Paragraph;
        piece.level = static_cast<uint8_t>(index < 6 ? index + 1 : 0);
        const WebPageLook look = lookOf(piece);
        const double lineHeight = gfx::measure("字", gfx::TextStyle(look.font), 1000).size.height;
        m_metrics[kindIndex(piece)] = {look.font.size, lineHeight, look.spaceAbove, look.spaceBelow};
    }
}

void WebPageLayout::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    // Text wraps differently at the new width, so its measured heights are dropped. Pictures with
    // a known size are refitted, while untried and failed ones keep -1 and 0.
    for (size_t index = 0; index < m_heights.size(); ++index) {
        if (!isPicture((*m_page)[index]))
            m_heights[index] = -1;
    }
    for (const auto& loaded : m_pictureSizes)
        fitPicture(loaded.first);
    for (Run& run : m_runs)
        run.stale = true;
    m_stale = true;
}

double WebPageLayout::pageWidth() const
{
    return std::max(0.0, m_width - 2 * kPageMargin);
}

double WebPageLayout::indentOf(const WebPagePiece& piece) const
{
    // Each list level indents 26, capped at half the page width: depth 3 gives 78 unless the page
    // is narrower than 156.
    return std::min(pageWidth() * (1 - kLeastTextShare), kListIndent * piece.depth);
}

double WebPageLayout::guessedHeight(const WebPagePiece& piece) const
{
    const KindMetrics& metrics = metricsOf(piece);
    const double width = std::max(1.0, pageWidth() - indentOf(piece));
    // The set width over the column width, rounded up and at least one line, plus one line per
    // break: 400 half-ems at size 15 are 3000 wide, which makes 10 lines at width 300.
    const double lines = piece.lineBreaks + std::max(1.0, std::ceil(piece.halfEms * metrics.fontSize / 2 / width));
    return lines * metrics.lineHeight;
}

double WebPageLayout::heightOf(size_t index) const
{
    const float height = m_heights[index];
    if (height >= 0)
        return height;
    const WebPagePiece& piece = (*m_page)[index];
    return isPicture(piece) ? 0 : guessedHeight(piece);
}

template <typename Visit>
double WebPageLayout::walkRun(size_t run, double spaceBefore, double y, Visit visit) const
{
    const size_t end = std::min(m_heights.size(), (run + 1) * kRunLength);
    for (size_t index = run * kRunLength; index < end; ++index) {
        const WebPagePiece& piece = (*m_page)[index];
        const double height = heightOf(index);
        // A failed picture (0) takes no place and no spacing; an untried one (-1) is visited with
        // height 0 and likewise adds no spacing.
        if (isPicture(piece) && height <= 0) {
            // A picture not yet tried is placed, without room, so that it gets its chance to load.
            if (m_heights[index] < 0 && !visit(index, y, 0.0))
                break;
            continue;
        }
        const KindMetrics& metrics = metricsOf(piece);
        // Spacing collapses to the larger of the previous piece's space below and this one's space
        // above: a paragraph (10) before a level-2 heading (16) leaves 16. The first piece and a
        // continued piece get none.
        if (spaceBefore >= 0 && !piece.continues)
            y += std::max(spaceBefore, metrics.spaceAbove);
        if (!visit(index, y, height))
            break;
        y += height;
        spaceBefore = metrics.spaceBelow;
    }
    return spaceBefore;
}

void WebPageLayout::update()
{
    if (!m_stale)
        return;
    double y = kPageMargin;
    double spaceBefore = -1;
    for (size_t run = 0; run < m_runs.size(); ++run) {
        Run& current = m_runs[run];
        // A run whose pieces are unchanged still needs walking again when the spacing it inherits
        // has changed; otherwise only its top moves.
        if (current.stale || current.spaceBefore != spaceBefore) {
            double end = y;
            current.spaceAfter = walkRun(run, spaceBefore, y, [&end](size_t, double top, double height) {
                end = top + height;
                return true;
            });
            // A run's height covers its pieces and the gaps before them, not the trailing space
            // below, which travels on as spaceAfter.
            current.height = end - y;
            current.spaceBefore = spaceBefore;
            current.stale = false;
        }
        current.top = y;
        y += current.height;
        spaceBefore = current.spaceAfter;
    }
    m_stale = false;
}

double WebPageLayout::contentHeight()
{
    update();
    const double end = m_runs.empty() ? kPageMargin : m_runs.back().top + m_runs.back().height;
    return end + kPageMargin;
}

std::vector<WebPageLayout::Place> WebPageLayout::placesBetween(double top, double bottom, size_t most)
{
    update();
    std::vector<Place> places;
    // The first run reaching below `top`.
    auto run = std::partition_point(m_runs.begin(), m_runs.end(),
                                    [top](const Run& each) { return each.top + each.height < top; });
    const double width = pageWidth();
    for (; run != m_runs.end() && run->top <= bottom && places.size() < most; ++run) {
        const size_t number = static_cast<size_t>(run - m_runs.begin());
        walkRun(number, run->spaceBefore, run->top, [&](size_t index, double y, double height) {
            if (y > bottom || places.size() >= most)
                return false;
            if (y + height < top)
                return true;
            const WebPagePiece& piece = (*m_page)[index];
            const double indent = indentOf(piece);
            Place place{index, {kPageMargin + indent, y, width - indent, height}, {}};
            if (piece.markerLength > 0) {
                const double markerWidth = std::max(0.0, std::min(indent, kListIndent) - kMarkerGap);
                // The marker sits one indent level left of the text, as wide as that level less
                // the gap and one line tall: at depth 1 it is 22 wide, at the page margin.
                place.markerFrame = {place.frame.minX() - kListIndent, y, markerWidth, metricsOf(piece).lineHeight};
            }
            if (isPicture(piece)) {
                const auto found = m_pictureSizes.find(index);
                // A picture shows at its natural width shrunk to the column, or 0 wide while its
                // size is unknown.
                const double shownWidth = found == m_pictureSizes.end() ? 0 : std::min(place.frame.width(), found->second.width);
                place.frame = {place.frame.minX(), y, shownWidth, height};
            }
            places.push_back(place);
            return true;
        });
    }
    return places;
}

bool WebPageLayout::needsMeasuring(size_t index) const
{
    return m_heights[index] < 0 && !isPicture((*m_page)[index]);
}

void WebPageLayout::setMeasuredHeight(size_t index, double height)
{
    m_heights[index] = static_cast<float>(std::max(0.0, height));
    markStale(index);
}

void WebPageLayout::setPictureSize(size_t index, gfx::Size size)
{
    if (!(size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height))) {
        setPictureFailed(index);
        return;
    }
    m_pictureSizes[index] = size;
    fitPicture(index);
}

void WebPageLayout::fitPicture(size_t index)
{
    const gfx::Size size = m_pictureSizes.at(index);
    const double width = std::max(0.0, pageWidth() - indentOf((*m_page)[index]));
    const double shownWidth = std::min(width, size.width);
    // Keeps the aspect ratio: 800×600 in a 400-wide column shows as 400×300, and a narrower
    // picture keeps its own size.
    m_heights[index] = static_cast<float>(size.height * shownWidth / size.width);
    markStale(index);
}

void WebPageLayout::setPictureFailed(size_t index)
{
    m_pictureSizes.erase(index);
    // Height 0 with no size is what walkRun takes as a failed picture, so it leaves no gap.
    m_heights[index] = 0;
    markStale(index);
}

bool WebPageLayout::isPictureUntried(size_t index) const
{
    return m_heights[index] < 0 && isPicture((*m_page)[index]);
}

void WebPageLayout::markStale(size_t index)
{
    m_runs[index / kRunLength].stale = true;
    m_stale = true;
}

} // namespace ui
