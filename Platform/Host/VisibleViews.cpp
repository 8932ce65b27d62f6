/*
 * Finds what a person can see of a window by walking its view tree in drawing order, recording
 * each view's rectangle in the window cut down by the clips of its ancestors, then dropping any
 * view wholly inside one opaque view drawn later that is not its own descendant. The resulting
 * list, topmost last, serves the lookups by name and by text; the listings also merge a view with
 * a subview that shows the same text, and order entries in rows. Every query lays the window out
 * and walks the tree afresh.
 */
#include "Host/VisibleViews.h"

#include <algorithm>
#include <typeinfo>

#include "Foundation/TypeName.h"
#include "Foundation/Value.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace host {

namespace {

// Below this a view draws nothing a person can see (the kit's own threshold).
constexpr double kMinimumVisibleAlpha = 0.01;

// rect is already clipped; opaque marks a view that can hide what was drawn before it.
struct Candidate {
    ui::View* view;
    gfx::Rect rect;
    bool opaque;
};

bool containsRect(const gfx::Rect& outer, const gfx::Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY()
        && inner.maxY() <= outer.maxY();
}

// Walks the tree in drawing order, carrying the clip and the combined alpha.
void collect(ui::View& view, const gfx::Rect& clip, double alpha, std::vector<Candidate>& out)
{
    // Returning here skips the whole subtree: a hidden or nearly transparent view takes its
    // subviews with it.
    if (view.isHidden() || view.alpha() < kMinimumVisibleAlpha)
        return;
    const double combinedAlpha = alpha * view.alpha();
    const gfx::Rect inWindow = view.convertToWindow(view.bounds());
    const gfx::Rect shown = inWindow.intersection(clip);
    // Only a fully opaque view with square corners counts as a cover: any translucency, or a
    // rounded corner, lets what lies beneath show at its edges.
    const bool opaque = combinedAlpha >= 1 && view.backgroundColor().a == 255 && view.cornerRadius() == 0;
    out.push_back({&view, shown, opaque});
    // A clipping view narrows its subviews' clip to its own visible part; otherwise they keep the
    // parent's clip and may show outside the parent.
    const gfx::Rect childClip = view.clipsToBounds() ? shown : clip;
    for (const auto& subview : view.subviews())
        collect(*subview, childClip, combinedAlpha, out);
}

std::string flattened(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

enum class TextlessViews { Skip, KeepNamed };

// Rows from top to bottom, left to right within a row: a row starts with its
// highest entry and takes every entry whose middle lies above that entry's
// bottom edge.
std::vector<ReadableView> inReadingOrder(std::vector<ReadableView> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ReadableView& a, const ReadableView& b) { return a.rect.midY() < b.rect.midY(); });
    size_t rowStart = 0;
    while (rowStart < entries.size()) {
        // With midY values 10 (height 20), 15 and 40, the row limit is 20: the first two form a
        // row sorted by minX, and 40 starts the next.
        const double rowLimit = entries[rowStart].rect.midY() + entries[rowStart].rect.height() / 2;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < entries.size() && entries[rowEnd].rect.midY() < rowLimit)
            ++rowEnd;
        std::stable_sort(entries.begin() + static_cast<long>(rowStart), entries.begin() + static_cast<long>(rowEnd),
                         [](const ReadableView& a, const ReadableView& b) { return a.rect.minX() < b.rect.minX(); });
        rowStart = rowEnd;
    }
    return entries;
}

} // namespace

std::vector<VisibleView> visibleViews(ui::Window& window)
{
    window.layoutIfNeeded();
    std::vector<Candidate> candidates;
    collect(window, window.bounds(), 1, candidates);

    std::vector<size_t> covers;
    // Candidates are in drawing order, so only a cover with a later index can lie above a view.
    for (size_t index = 0; index < candidates.size(); ++index) {
        if (candidates[index].opaque && !candidates[index].rect.isEmpty())
            covers.push_back(index);
    }

    std::vector<VisibleView> visible;
    for (size_t index = 0; index < candidates.size(); ++index) {
        const Candidate& candidate = candidates[index];
        if (candidate.rect.isEmpty())
            continue;
        // A view is dropped only when a single cover contains it; two covers that together span it
        // leave it visible. Covers among its own descendants are excluded, so an opaque child
        // never hides its parent.
        const bool covered = std::any_of(covers.begin(), covers.end(), [&](size_t cover) {
            const Candidate& above = candidates[cover];
            return cover > index && !above.view->isDescendantOf(*candidate.view)
                && containsRect(above.rect, candidate.rect);
        });
        if (!covered)
            visible.push_back({candidate.view, candidate.rect});
    }
    return visible;
}

namespace {

// The visible views showing a text, and named ones without text when asked;
// of a view and the subview that only draws its text (a button's title), the view.
std::vector<ReadableView> readable(ui::Window& window, TextlessViews textless)
{
    std::vector<ReadableView> entries;
    for (const VisibleView& entry : visibleViews(window)) {
        std::string text = entry.view->visibleText();
        // A view whose superview shows the same text is left out, so a button and its title label
        // list once, as the button.
        if (!text.empty() && entry.view->superview() && entry.view->superview()->visibleText() == text)
            continue;
        // A textless view stays only when named views are asked for and it has a name.
        if (text.empty() && (textless == TextlessViews::Skip || entry.view->name().empty()))
            continue;
        entries.push_back({entry.view, flattened(std::move(text)), entry.rect});
    }
    return entries;
}

} // namespace

std::vector<ReadableView> readableViews(ui::Window& window)
{
    return inReadingOrder(readable(window, TextlessViews::KeepNamed));
}

std::optional<gfx::Rect> visibleRect(ui::Window& window, const ui::View& view)
{
    for (const VisibleView& entry : visibleViews(window)) {
        if (entry.view == &view)
            return entry.rect;
    }
    return std::nullopt;
}

ui::View* visibleViewWithText(ui::Window& window, const std::string& text)
{
    const std::vector<VisibleView> visible = visibleViews(window);
    // Walking backwards finds the topmost match first.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        if (it->view->visibleText() != text)
            continue;
        ui::View* found = it->view;
        // Climbs while the superview shows the same text, so a title label resolves to its button.
        while (found->superview() && found->superview()->visibleText() == text)
            found = found->superview();
        return found;
    }
    return nullptr;
}

ui::View* viewNamed(ui::Window& window, const std::string& name)
{
    const std::vector<VisibleView> visible = visibleViews(window);
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        if (it->view->name() == name)
            return it->view;
    }
    // Falls back to any view of that name, hidden or covered ones too.
    return window.viewNamed(name);
}

std::string screenText(ui::Window& window)
{
    std::string dump;
    for (const ReadableView& entry : inReadingOrder(readable(window, TextlessViews::Skip)))
        dump += entry.text + "\n";
    return dump;
}

std::string viewListing(ui::Window& window)
{
    std::string listing;
    for (const ReadableView& entry : readableViews(window)) {
        const gfx::Rect& rect = entry.rect;
        std::string line = entry.view->name().empty() ? "-" : entry.view->name();
        // typeid of the dereferenced view names its dynamic class, not ui::View.
        line += "  " + fnd::typeName(typeid(*entry.view));
        if (!entry.text.empty())
            line += "  \"" + entry.text + "\"";
        // %g drops trailing zeros, so a rectangle prints as (35,256 305x50).
        line += "  " + fnd::format("(%g,%g %gx%g)", rect.x(), rect.y(), rect.width(), rect.height());
        listing += line + "\n";
    }
    return listing;
}

} // namespace host
