#pragma once
#include <string>
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"

namespace gfx {
class Canvas;
}

// The simulated on-screen keyboard. It comes up when a text input becomes the
// first responder and goes down when the input resigns, announcing both through
// the default notification centre with its end frame (screen coordinates) in
// the user info, as the phone does. Drawn as a grey block over the window.
namespace ui {

inline const std::string kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const std::string kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
// User-info key of the end frame: {"x", "y", "width", "height"} in points.
inline const std::string kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline const std::string kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

class Keyboard {
public:
    static Keyboard& shared();

    // 216 points, the height of the phone's keyboard on a 667-point screen.
    static constexpr double kHeight = 216;

    bool isVisible() const { return m_visible; }
    // Where the keyboard is (or would be) on the main screen.
    gfx::Rect frame() const;
    // The end frame carried by a will-show or will-hide notification.
    static gfx::Rect endFrame(const fnd::Value& userInfo);

    // Posts will-show, also when already up (focus moved to another field).
    void show();
    // Posts will-hide when the keyboard is up; otherwise nothing.
    void hide();

    void draw(gfx::Canvas& canvas) const;

private:
    Keyboard() = default;
    void post(const std::string& name, const gfx::Rect& endFrame);

    bool m_visible = false;
};

} // namespace ui
