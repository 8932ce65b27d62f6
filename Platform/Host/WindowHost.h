#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Host/Outcome.h"

// Shows the application in a desktop window: the key window's frames as the
// kit's renderer draws them (375 x 667 points at scale 2, scaled down when the
// display is smaller), and the desktop's input turned into the phone's:
//
//   left click            a tap (touch down and up through hit-testing)
//   drag                  on a scroll view, scrolls it (run loop in Tracking
//                         mode; a pull past the refresh threshold refreshes);
//                         elsewhere, the touch moves
//   wheel                 scrolls the scroll view under the pointer
//   typed text            goes to the focused input, one key per character
//                         (SDL text input, so an input method works)
//   Backspace, Return     the keyboard's delete and return keys
//   Esc                   back / close: the cancel button of an open alert,
//                         sheet or picker, else an open panel or menu closed
//                         its own way, else the back control on the top
//                         screen's navigation bar, pressed as a tap (EscapeKey.h)
//   F1                    prints the views on screen with their names, classes,
//                         texts and places (as the tour step list-views does)
//   F12                   writes the frame as PNG into the screenshot folder
//
// Input is read and a frame drawn (only what the window marked changed, into
// a picture kept between frames, of which only the changed part is uploaded)
// at the start of every turn of the main run loop, nested turns included: the
// window stays live while launch or a screen waits on the loop, from the
// moment the host is open. Between turns the loop sleeps until input arrives
// on the display's connection or the next timer is due, so a still screen
// costs nothing. Only this class knows SDL.
namespace host {

class WindowHost {
public:
    // nullptr, with a log line, when SDL cannot open a window. While the host
    // lives, the application's exit hook ends run() (also an exit asked for
    // before run() starts).
    static std::unique_ptr<WindowHost> open(const std::string& screenshotFolder);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Runs until the application exits through its exit hook (its status) or
    // the window is closed (0, after the application's terminate call).
    // `firstFrameShown`, when given, is called once the first frame is on the display.
    int run(const std::function<void()>& firstFrameShown = {});

    // Shows the application's launch picture (gfx::imageNamed), filling the
    // window on white, until the key window's first frame: what the phone
    // shows from the moment the application starts, through launch's pause.
    // The empty name, or a picture that does not exist, shows the white alone.
    void showLaunchPicture(const std::string& name);
    // Draws the key window into the desktop window now.
    void showFrame();
    // The last frame shown, at full size, as PNG.
    Outcome writeScreenshot(const std::string& path) const;
    std::string screenshotPNG() const;

private:
    struct State;
    explicit WindowHost(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace host
