/*
 * Two view-tree queries for screen tests. One is a recursive collection of buttons. The other
 * finds the opaque views drawn over a given view, walking the window's visible views and comparing
 * window-space rectangles.
 */
#include "support/ViewQueries.h"

#include "Host/Driver.h"
#include "Host/VisibleViews.h"
#include "UI/Button.h"
#include "UI/View.h"
#include "UI/Window.h"

std::vector<ui::Button*> buttonsIn(ui::View& root)
{
    std::vector<ui::Button*> buttons;
    // The root comes before its subviews, and each subview's buttons come before the next
    // subview's.
    if (auto* button = dynamic_cast<ui::Button*>(&root))
        buttons.push_back(button);
    for (const auto& subview : root.subviews()) {
        std::vector<ui::Button*> inside = buttonsIn(*subview);
        buttons.insert(buttons.end(), inside.begin(), inside.end());
    }
    return buttons;
}

std::vector<ui::View*> opaqueViewsOver(ui::Window& window, const ui::View& view)
{
    const gfx::Rect area = host::Driver::frameInWindow(view);
    std::vector<ui::View*> over;
    // Only views listed after `view` count as drawn over it; views listed before it are beneath.
    bool drawnAfter = false;
    for (const host::VisibleView& shown : host::visibleViews(window)) {
        if (shown.view == &view) {
            drawnAfter = true;
            continue;
        }
        // Also skipped are the view's own descendants and any view whose background alpha is below
        // 255, since what lies under it shows through.
        if (!drawnAfter || shown.view->isDescendantOf(view) || shown.view->backgroundColor().a < 255)
            continue;
        // The overlap needs a positive width and height, so rectangles that only touch along an
        // edge do not count.
        if (shown.rect.intersection(area).width() > 0 && shown.rect.intersection(area).height() > 0)
            over.push_back(shown.view);
    }
    return over;
}
