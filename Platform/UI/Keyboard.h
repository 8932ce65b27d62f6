#pragma once
#include <memory>
#include <string>
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"

// The simulated on-screen keyboard. It comes up when a text input becomes the
// first responder and goes down when the input resigns, announcing both through
// the default notification centre with its end frame (screen coordinates) in
// the user info, as the phone does.
//
// On screen it is a view of the focused input's window, laid right above the
// window's subview that holds the input (the screen being edited). What the
// window shows above that screen, a toast or an alert with its veil, therefore
// shows above the keyboard too, and the veil dims it with the rest. It draws
// the keys of the input's keyboard type (KeyboardLayout.h) and takes the
// touches that land on it.
namespace ui {

enum class KeyboardType;
class View;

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
    // The keys shown: those of the focused input's keyboard type.
    KeyboardType type() const;

    // Posts will-show, also when already up (focus moved to another field).
    void show();
    // Posts will-hide when the keyboard is up; otherwise nothing.
    void hide();

private:
    Keyboard();
    void placeView();
    void post(const std::string& name, const gfx::Rect& endFrame);

    bool m_visible = false;
    std::shared_ptr<View> m_view;
};

} // namespace ui
