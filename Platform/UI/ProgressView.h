#pragma once
#include <memory>
#include "UI/View.h"

// A thin bar that fills from the left as progress goes from 0 to 1.
namespace ui {

class ProgressView : public View {
public:
    static std::shared_ptr<ProgressView> create(const gfx::Rect& frame = {});

    double progress() const { return m_progress; }
    // Clamped to 0...1; a NaN counts as 0.
    void setProgress(double progress, bool animated = false);
    gfx::Color progressTintColor() const { return m_progressTintColor; }
    void setProgressTintColor(gfx::Color color);
    gfx::Color trackTintColor() const { return m_trackTintColor; }
    void setTrackTintColor(gfx::Color color);

protected:
    explicit ProgressView(const gfx::Rect& frame) : View(frame) {}
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    double m_progress = 0;
    gfx::Color m_progressTintColor = gfx::Color::rgb(0, 122, 255);
    gfx::Color m_trackTintColor = gfx::Color::rgb(182, 182, 182);
};

} // namespace ui
