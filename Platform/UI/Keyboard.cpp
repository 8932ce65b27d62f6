/*
 * Keeps the shared keyboard's shown state, places its view, and draws its keys. show() puts the
 * KeyboardView into the focused input's window, right above the window subview that holds the
 * focus, and posts will-show with a frame at the bottom of the main screen. hide() removes the
 * view and posts will-hide with that frame moved down by the keyboard's height. The view keeps no
 * key state: each draw asks for the layout of the first responder's keyboard type at the size
 * being drawn, and it takes every touch that lands on it.
 */
#include "UI/Keyboard.h"

#include <vector>
#include "Foundation/NotificationCenter.h"
#include "Foundation/ProcessReset.h"
#include "Graphics/Canvas.h"
#include "UI/KeyboardLayout.h"
#include "UI/Screen.h"
#include "UI/TextInput.h"
#include "UI/Window.h"

namespace ui {

namespace {

// The keyboard slides in and out in a quarter second on the phone.
constexpr double kAnimationDuration = 0.25;
constexpr gfx::Color kKeyboardGrey = gfx::Color::rgb(209, 212, 217);
constexpr gfx::Color kKeyWhite = gfx::Color::rgb(255, 255, 255);
constexpr gfx::Color kFunctionKeyGrey = gfx::Color::rgb(172, 179, 190);
constexpr gfx::Color kKeyShadow = gfx::Color::rgb(136, 138, 142);
constexpr gfx::Color kKeyInk = gfx::Color::rgb(0, 0, 0);
constexpr double kKeyCorner = 5;
constexpr double kSymbolLine = 1.5;

// A title one character long (a letter or a digit) is set large, words small.
gfx::Font titleFont(const Key& key)
{
    // With a subtitle, or a single digit, the size is 24; any other single character is 22; longer
    // or empty titles are 15. So "7" is 24, "a" is 22 and "space" is 15.
    const bool single = key.title.size() == 1;
    if (!key.subtitle.empty() || (single && key.title[0] >= '0' && key.title[0] <= '9'))
        return gfx::Font::system(24);
    return gfx::Font::system(single ? 22 : 15);
}

void drawCentred(gfx::Canvas& canvas, const std::string& text, gfx::Font font, double centreY, const gfx::Rect& key)
{
    const gfx::TextStyle style{font, gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation, 1};
    // The measured height centres the text box on centreY: its top is centreY - height / 2.
    const double height = gfx::measure(text, style, key.width(), key.height()).size.height;
    canvas.drawText(text, {key.x(), centreY - height / 2, key.width(), height}, style, kKeyInk);
}

void drawPolygon(gfx::Canvas& canvas, const std::vector<gfx::Point>& points)
{
    for (size_t index = 0; index < points.size(); ++index)
        canvas.drawLine(points[index], points[(index + 1) % points.size()], kKeyInk, kSymbolLine);
}

void drawSymbol(gfx::Canvas& canvas, KeySymbol symbol, gfx::Point centre)
{
    const double x = centre.x;
    const double y = centre.y;
    if (symbol == KeySymbol::Shift) {
        // Shift: an upward arrow, a point at the top, wings at y and a stem down to y + 7.
        drawPolygon(canvas, {{x, y - 8}, {x + 8, y}, {x + 4, y}, {x + 4, y + 7}, {x - 4, y + 7}, {x - 4, y}, {x - 8, y}});
        return;
    }
    // Delete: a tag pointing left with a cross in it.
    drawPolygon(canvas, {{x - 11, y}, {x - 5, y - 8}, {x + 11, y - 8}, {x + 11, y + 8}, {x - 5, y + 8}});
    // Two diagonals crossing inside the tag's body, to the right of its point.
    canvas.drawLine({x - 1, y - 4}, {x + 7, y + 4}, kKeyInk, kSymbolLine);
    canvas.drawLine({x + 7, y - 4}, {x - 1, y + 4}, kKeyInk, kSymbolLine);
}

void drawKey(gfx::Canvas& canvas, const Key& key)
{
    const gfx::Rect& frame = key.frame;
    // The shadow is the same rounded rectangle one point lower, drawn first, so only a one-point
    // strip shows under the key.
    canvas.fillRect(frame.offsetBy(0, 1), kKeyShadow, kKeyCorner);
    canvas.fillRect(frame, key.isFunctionKey ? kFunctionKeyGrey : kKeyWhite, kKeyCorner);
    const gfx::Point centre = frame.center();
    if (key.symbol != KeySymbol::None) {
        drawSymbol(canvas, key.symbol, centre);
        return;
    }
    if (key.subtitle.empty()) {
        drawCentred(canvas, key.title, titleFont(key), centre.y, frame);
        return;
    }
    // With a subtitle, the title sits 6 points above the centre and the subtitle 13 points below
    // it.
    drawCentred(canvas, key.title, titleFont(key), centre.y - 6, frame);
    drawCentred(canvas, key.subtitle, gfx::Font::boldSystem(10), centre.y + 13, frame);
}

// The keyboard on screen: a grey panel with the keys of the focused input.
class KeyboardView : public View {
public:
    static std::shared_ptr<KeyboardView> create() { return std::shared_ptr<KeyboardView>(new KeyboardView()); }

protected:
    KeyboardView() : View({}) { setBackgroundColor(kKeyboardGrey); }

    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override
    {
        // The keys are laid out afresh at each draw from whatever input is focused now, so they
        // follow focus changes.
        for (const Key& key : keyboardKeys(Keyboard::shared().type(), rect.size))
            drawKey(canvas, key);
    }

    // Every touch on the keyboard stops there: nothing under it is tapped.
    View* hitTest(gfx::Point point) override
    {
        return isHidden() || !pointInside(point) ? nullptr : this;
    }
};

} // namespace

Keyboard::Keyboard() : m_view(KeyboardView::create()) {}

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    // Down, without telling anyone: the observers are gone with the application.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("keyboard", [] {
        keyboard.m_visible = false;
        keyboard.m_view->removeFromSuperview();
    });
    return keyboard;
}

gfx::Rect Keyboard::frame() const
{
    gfx::Rect screen = Screen::main().bounds();
    // For a 375 by 667 screen this gives {0, 451, 375, 216}.
    return {0, screen.height() - kHeight, screen.width(), kHeight};
}

gfx::Rect Keyboard::endFrame(const fnd::Value& userInfo)
{
    const fnd::Value& frame = fnd::at(userInfo, kKeyboardFrameEndUserInfoKey);
    return {fnd::doubleValue(fnd::at(frame, "x")), fnd::doubleValue(fnd::at(frame, "y")),
            fnd::doubleValue(fnd::at(frame, "width")), fnd::doubleValue(fnd::at(frame, "height"))};
}

KeyboardType Keyboard::type() const
{
    // With no first responder, or one that is not a TextInput, the keys are the Default type.
    const auto* input = dynamic_cast<const TextInput*>(View::firstResponder());
    return input ? input->keyboardType() : KeyboardType::Default;
}

void Keyboard::show()
{
    m_visible = true;
    // The view is placed again on every call, so it follows focus into another window or layer.
    placeView();
    post(kKeyboardWillShowNotification, frame());
}

void Keyboard::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    m_view->removeFromSuperview();
    // The end frame's top is the screen's bottom edge, just out of sight.
    post(kKeyboardWillHideNotification, frame().offsetBy(0, kHeight));
}

void Keyboard::placeView()
{
    // Removed first so the index search below counts the window's subviews without the keyboard.
    // With no focused window, the view stays off screen even though m_visible is set.
    m_view->removeFromSuperview();
    View* focused = View::firstResponder();
    Window* window = focused ? focused->window() : nullptr;
    if (!window)
        return;
    const auto& layers = window->subviews();
    for (size_t index = 0; index < layers.size(); ++index) {
        // The first subview that holds the focus; inserting just above it keeps later subviews,
        // such as an alert's veil, above the keyboard.
        if (focused->isDescendantOf(*layers[index])) {
            m_view->setFrame(frame());
            window->insertSubview(m_view, index + 1);
            return;
        }
    }
}

void Keyboard::post(const std::string& name, const gfx::Rect& endFrame)
{
    fnd::Value userInfo = fnd::Value::object();
    // The keys written here are the ones endFrame() reads back.
    userInfo[kKeyboardFrameEndUserInfoKey] = {
        {"x", endFrame.x()}, {"y", endFrame.y()}, {"width", endFrame.width()}, {"height", endFrame.height()}};
    userInfo[kKeyboardAnimationDurationUserInfoKey] = kAnimationDuration;
    fnd::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

} // namespace ui
