#pragma once
#include <memory>
#include "UI/View.h"

// The spinning wheel of "something is loading". Hidden while stopped unless
// told otherwise. Drawn as a ring of spokes (a still frame of the spin).
namespace ui {

class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView> create(const gfx::Rect& frame = {});

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    gfx::Color color() const { return m_color; }
    void setColor(gfx::Color color);

    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit ActivityIndicatorView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    void updateVisibility();

    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    gfx::Color m_color = gfx::Color::gray();
};

} // namespace ui
