#include "Core/helperTool.h"

#include "Core/ScreenSize.h"
#include <algorithm>
#include <memory>
#include "Foundation/ProcessReset.h"
#include "Foundation/Timer.h"
#include "Graphics/TextLayout.h"
#include "UI/Keyboard.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace {

// A toast lives 1.5 s: fully opaque for the first second, so its white text
// reads over whatever lies under it, then fading out. A box that fades from
// its first moment lets the content under it through half of its life.
constexpr double kToastOpaque = 1.0;
constexpr double kToastFade = 0.5;
constexpr double kMeasureMargin = 38;
constexpr double kMaxHeight = 1000;

// The bottom of what a person sees of the screen: the keyboard's top while it
// is up, so that a toast shown while typing is not hidden behind the keys.
double visibleBottom()
{
    const ui::Keyboard& keyboard = ui::Keyboard::shared();
    return keyboard.isVisible() ? keyboard.frame().minY() : screenBounds().height();
}

// The toast on screen and the timer that starts its fade. One at a time: a
// new toast takes the place of the one still showing, so two never lie on
// top of each other.
struct ShownToast {
    std::weak_ptr<ui::View> box;
    std::shared_ptr<fnd::Timer> fadeStart;
};

ShownToast& shownToast()
{
    static ShownToast shown;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("shown toast", [] { shown = {}; });
    return shown;
}

void takeDownShownToast()
{
    ShownToast& shown = shownToast();
    if (shown.fadeStart)
        shown.fadeStart->invalidate();
    if (auto box = shown.box.lock())
        box->removeFromSuperview();
    shown = {};
}

// Opaque, then fading out and removed. The clock runs in Common mode, as the
// fade does, so a toast shown while a finger drags still goes on time.
void holdThenFadeAndRemove(const std::shared_ptr<ui::View>& box)
{
    std::weak_ptr<ui::View> weakBox = box;
    auto fadeStart = fnd::Timer::schedule(kToastOpaque, false, [weakBox](fnd::Timer&) {
        auto box = weakBox.lock();
        if (!box)
            return;
        ui::View::animate(kToastFade, [box] { box->setAlpha(0); }, [weakBox](bool) {
            if (auto box = weakBox.lock())
                box->removeFromSuperview();
        });
    }, fnd::RunLoop::Mode::Common);
    shownToast() = {box, std::move(fadeStart)};
}

} // namespace

void helperTool::showMessage(const std::string& text)
{
    ui::Window* window = ui::Window::keyWindow();
    if (!window)
        return;
    takeDownShownToast();
    auto box = ui::View::create();
    box->setBackgroundColor(gfx::Color::black());
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    window->addSubview(box);

    gfx::Rect measured = calculateheight(text, 17);
    double w = measured.width();
    double h = measured.height();

    auto label = ui::Label::create({10, 5, w, h});
    label->setText(text);
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(gfx::Font::boldSystem(15));
    box->addSubview(label);

    gfx::Rect screen = screenBounds();
    box->setFrame({(screen.width() - w - 20) / 2, visibleBottom() - 100, w + 20, h + 10});
    holdThenFadeAndRemove(box);
}

gfx::Rect helperTool::calculateheight(const std::string& text, double fontSize)
{
    gfx::TextStyle style{gfx::Font::system(fontSize), gfx::TextAlignment::Left, gfx::LineBreak::WordWrap, 0};
    gfx::Size size = gfx::measure(text, style, screenWidth() - kMeasureMargin, kMaxHeight).size;
    return {{0, 0}, size};
}

std::optional<std::string> helperTool::logDic(const fnd::Value& dic) const
{
    if (!(dic.is_object() || dic.is_array()) || dic.empty())
        return std::nullopt;
    // Kept as UTF-8, so Chinese keys and values read as characters.
    return dic.dump(4, ' ', false, fnd::Value::error_handler_t::replace);
}
