/*
 * Shows an activity indicator whose visibility comes from two flags. updateVisibility() runs after
 * each change and hides the view while it is stopped, if hidesWhenStopped is set. draw() paints
 * one still ring of 12 spokes with rising opacity; nothing here advances it over time.
 */
#include "UI/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "Graphics/Canvas.h"

namespace ui {

namespace {

constexpr double kIndicatorSize = 20;
constexpr int kSpokes = 12;

} // namespace

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<ActivityIndicatorView>(new ActivityIndicatorView(frame));
}

ActivityIndicatorView::ActivityIndicatorView(const gfx::Rect& frame) : View(frame)
{
    // Applies the defaults (stopped, hides when stopped), so a new indicator starts hidden.
    updateVisibility();
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    updateVisibility();
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    updateVisibility();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    updateVisibility();
}

void ActivityIndicatorView::setColor(gfx::Color color)
{
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::updateVisibility()
{
    setHidden(m_hidesWhenStopped && !m_animating);
}

gfx::Size ActivityIndicatorView::sizeThatFits(gfx::Size) const
{
    // The view is always 20 by 20, whatever size is offered.
    return {kIndicatorSize, kIndicatorSize};
}

void ActivityIndicatorView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // The radius is half the shorter side; an empty or inverted rectangle draws nothing.
    double radius = std::min(rect.width(), rect.height()) / 2;
    if (radius <= 0)
        return;
    gfx::Point center = rect.center();
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Each spoke is 30 degrees past the last.
        double angle = 2 * std::numbers::pi * spoke / kSpokes;
        // The opacity factor runs from 0.25 at spoke 0 to 1.0 at spoke 11; spoke 1 gives about
        // 0.318.
        double fade = 0.25 + 0.75 * spoke / (kSpokes - 1);
        // Spokes run from 45% to 95% of the radius, and their width is 18% of it. At a radius of
        // 10, a spoke spans 4.5 to 9.5 and is 1.8 wide.
        gfx::Point inner{center.x + std::cos(angle) * radius * 0.45, center.y + std::sin(angle) * radius * 0.45};
        gfx::Point outer{center.x + std::cos(angle) * radius * 0.95, center.y + std::sin(angle) * radius * 0.95};
        canvas.drawLine(inner, outer, m_color.withAlpha(m_color.alpha() * fade), radius * 0.18);
    }
}

} // namespace ui
