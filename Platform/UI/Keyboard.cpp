#include "UI/Keyboard.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/ProcessReset.h"
#include "Graphics/Canvas.h"
#include "UI/Screen.h"

namespace ui {

namespace {

// The keyboard slides in and out in a quarter second on the phone.
constexpr double kAnimationDuration = 0.25;
constexpr gfx::Color kKeyboardGrey = gfx::Color::rgb(209, 212, 217);
constexpr gfx::Color kKeyGrey = gfx::Color::rgb(255, 255, 255);

} // namespace

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    // Down, without telling anyone: the observers are gone with the application.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("keyboard", [] { keyboard.m_visible = false; });
    return keyboard;
}

gfx::Rect Keyboard::frame() const
{
    gfx::Rect screen = Screen::main().bounds();
    return {0, screen.height() - kHeight, screen.width(), kHeight};
}

gfx::Rect Keyboard::endFrame(const fnd::Value& userInfo)
{
    const fnd::Value& frame = fnd::at(userInfo, kKeyboardFrameEndUserInfoKey);
    return {fnd::doubleValue(fnd::at(frame, "x")), fnd::doubleValue(fnd::at(frame, "y")),
            fnd::doubleValue(fnd::at(frame, "width")), fnd::doubleValue(fnd::at(frame, "height"))};
}

void Keyboard::show()
{
    m_visible = true;
    post(kKeyboardWillShowNotification, frame());
}

void Keyboard::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    post(kKeyboardWillHideNotification, frame().offsetBy(0, kHeight));
}

void Keyboard::post(const std::string& name, const gfx::Rect& endFrame)
{
    fnd::Value userInfo = fnd::Value::object();
    userInfo[kKeyboardFrameEndUserInfoKey] = {
        {"x", endFrame.x()}, {"y", endFrame.y()}, {"width", endFrame.width()}, {"height", endFrame.height()}};
    userInfo[kKeyboardAnimationDurationUserInfoKey] = kAnimationDuration;
    fnd::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

void Keyboard::draw(gfx::Canvas& canvas) const
{
    if (!m_visible)
        return;
    gfx::Rect area = frame();
    canvas.fillRect(area, kKeyboardGrey);
    // Four rows of pale keys, enough to read as a keyboard in a screenshot.
    constexpr int kRows = 4;
    constexpr int kColumns = 10;
    double rowHeight = area.height() / kRows;
    double keyWidth = area.width() / kColumns;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            gfx::Rect key{area.x() + column * keyWidth + 3, area.y() + row * rowHeight + 6, keyWidth - 6, rowHeight - 12};
            canvas.fillRect(key, kKeyGrey, 5);
        }
    }
}

} // namespace ui
