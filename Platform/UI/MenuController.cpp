/*
 * Runs the application's single edit menu. setMenuItems() and setTargetRect() store what to show.
 * show() builds a fresh strip of buttons sized to their titles and lays it over the key window.
 * hide() detaches the strip, fading it first when asked. Each button calls press() with its index,
 * which hides the menu before running the item's action. A process reset hides the menu and
 * replaces the controller with a fresh one.
 */
#include "UI/MenuController.h"

#include <algorithm>

#include "Foundation/ProcessReset.h"
#include "Graphics/TextLayout.h"
#include "UI/Button.h"
#include "UI/Dismissible.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace ui {

namespace {

constexpr double kStripHeight = 36;
constexpr double kItemPadding = 14;
constexpr double kGap = 6;
constexpr double kEdgeMargin = 8;
// Below the status and navigation bars nothing is covered.
constexpr double kTopLimit = 64;
constexpr double kFadeSeconds = 0.15;
const gfx::Font kItemFont = gfx::Font::system(14);

// The strip of the menu on screen: a touch beside it and the desktop's Esc
// hide it, both through its dismiss().
class MenuStrip : public View, public Dismissible {
public:
    static std::shared_ptr<MenuStrip> create() { return std::shared_ptr<MenuStrip>(new MenuStrip()); }

    // Only the strip the controller currently holds hides the menu; a strip still fading out
    // ignores dismissal.
    void dismiss() override
    {
        if (isDismissible())
            MenuController::shared().setMenuVisible(false, true);
    }
    // A strip fading out is no longer the menu's.
    bool isDismissible() const override { return MenuController::shared().menuView() == this; }

private:
    MenuStrip()
        : View({})
    {
    }
};

} // namespace

MenuController& MenuController::shared()
{
    static MenuController controller;
    // The static initialiser registers the reset handler once, on the first call.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("menu controller", [] {
        controller.hide(false);
        controller = MenuController();
    });
    return controller;
}

void MenuController::setMenuItems(std::vector<MenuItem> items) { m_items = std::move(items); }

void MenuController::setTargetRect(const gfx::Rect& rect, const View& view)
{
    // Converted now, so show() can place the strip in window coordinates without needing the view
    // again.
    m_target = view.convertToWindow(rect);
    m_hasTarget = true;
}

void MenuController::setMenuVisible(bool visible, bool animated)
{
    if (visible)
        show(animated);
    else
        hide(animated);
}

View* MenuController::menuView() const { return m_strip.get(); }

void MenuController::show(bool animated)
{
    // Any strip already showing is removed at once, so at most one strip is ever on screen.
    hide(false);
    Window* window = Window::keyWindow();
    if (!window || m_items.empty() || !m_hasTarget)
        return;
    std::shared_ptr<MenuStrip> strip = MenuStrip::create();
    m_strip = strip;
    m_strip->setBackgroundColor(gfx::Color::rgb(30, 30, 30, 0.92));
    m_strip->setCornerRadius(6);
    m_strip->setClipsToBounds(true);
    double x = 0;
    for (size_t index = 0; index < m_items.size(); ++index) {
        // Each button is its title's width plus padding on both sides. x sums these widths, so
        // after the loop it holds the strip's full width.
        const double width = gfx::measure(m_items[index].title, {kItemFont}, 0).size.width + 2 * kItemPadding;
        auto button = Button::create(ButtonType::Custom, {x, 0, width, kStripHeight});
        button->setTitle(m_items[index].title);
        button->setTitleColor(gfx::Color::white());
        button->titleLabel().setFont(kItemFont);
        button->addAction([index](Button&) { MenuController::shared().press(index); });
        m_strip->addSubview(button);
        x += width;
        if (index + 1 < m_items.size()) {
            // A half-point divider goes between neighbours, never after the last item.
            auto divider = View::create({x, 8, 0.5, kStripHeight - 16});
            divider->setBackgroundColor(gfx::Color::rgb(120, 120, 120));
            m_strip->addSubview(divider);
        }
    }
    const gfx::Rect bounds = window->bounds();
    // The strip is never wider than the window less its margins; content beyond that is clipped by
    // clipsToBounds.
    const double width = std::min(x, bounds.size.width - 2 * kEdgeMargin);
    double left = m_target.center().x - width / 2;
    // Centred on the target, then kept inside the margins. Example: window 320, width 100, target
    // centre 20 gives left -30, which is clamped to 8. The max keeps the upper bound from falling
    // below the lower one.
    left = std::clamp(left, kEdgeMargin, std::max(kEdgeMargin, bounds.size.width - kEdgeMargin - width));
    // Above the target by default. If that would reach under the 64-point bars, the strip goes
    // below the target instead, but never past the window's bottom.
    double top = m_target.origin.y - kGap - kStripHeight;
    if (top < kTopLimit)
        top = std::min(m_target.origin.y + m_target.size.height + kGap, bounds.size.height - kStripHeight);
    m_strip->setFrame({left, top, width, kStripHeight});
    window->addDismissibleOverlay(strip);
    if (animated) {
        m_strip->setAlpha(0);
        View::animate(kFadeSeconds, [strip = m_strip] { strip->setAlpha(1); });
    }
}

void MenuController::hide(bool animated)
{
    // m_strip is cleared first, so isMenuVisible() and MenuStrip::isDismissible() turn false at
    // once, even while the strip fades.
    std::shared_ptr<View> strip = std::move(m_strip);
    if (!strip)
        return;
    if (!animated) {
        strip->removeFromSuperview();
        return;
    }
    View::animate(kFadeSeconds, [strip] { strip->setAlpha(0); }, [strip](bool) { strip->removeFromSuperview(); });
}

void MenuController::press(size_t index)
{
    if (index >= m_items.size())
        return;
    // The action is copied before hiding, so it stays valid even if the item list is replaced
    // while it runs.
    std::function<void()> action = m_items[index].action;
    hide(false);
    if (action)
        action();
}

} // namespace ui
