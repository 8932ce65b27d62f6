/*
 * Keeps a progress value clamped to 0...1 and two colours, asks for a redraw whenever one changes,
 * and draws a thin track with the filled part laid over it from the left.
 */
#include "UI/ProgressView.h"

#include <algorithm>
#include <cmath>
#include "Graphics/Canvas.h"

namespace ui {

namespace {

// The bar's thickness whatever the frame's height, as on the phone.
constexpr double kBarHeight = 2;

} // namespace

std::shared_ptr<ProgressView> ProgressView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<ProgressView>(new ProgressView(frame));
}

void ProgressView::setProgress(double progress, bool)
{
    // std::clamp passes a NaN through unchanged, so NaN is tested first; 1.5 becomes 1 and -0.2
    // becomes 0.
    m_progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(gfx::Color color)
{
    m_progressTintColor = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(gfx::Color color)
{
    m_trackTintColor = color;
    setNeedsDisplay();
}

void ProgressView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // The track is the top kBarHeight of the rect, or the whole rect when it is shorter; a 300x10
    // rect gives a 300x2 track.
    gfx::Rect track{rect.x(), rect.y(), rect.width(), std::min(kBarHeight, rect.height())};
    canvas.fillRect(track, m_trackTintColor);
    // Drawn after the track so it covers it; progress 0.25 on a 300-wide track fills the left 75.
    canvas.fillRect({track.x(), track.y(), track.width() * m_progress, track.height()}, m_progressTintColor);
}

} // namespace ui
