#pragma once
#include <memory>
#include <optional>
#include <string>

// The desktop's side of the window host: a window on the display that shows
// frames, and the input the desktop sends it. It lives in a module of its own
// (liblanjing-desktop.so, beside the program), loaded only when a window is
// opened, so the display's libraries load only into a process that shows one.
// The module exports one function, kDesktopEntryPoint, of type OpenDesktopWindow;
// what crosses between it and the program is this interface and plain values.
namespace host {

// Where a frame lies in memory: cairo's ARGB32, opaque, rows `stride` bytes apart.
struct FramePixels {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A rectangle of frame pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Input from the desktop. Positions are in frame pixels, whatever size the
// window shows the frame at; times are seconds on the desktop's clock.
struct DesktopEvent {
    enum class Kind {
        Quit,    // the window was closed
        Press,   // the left button went down at (x, y)
        Move,    // the pointer moved to (x, y) with the left button down
        Release, // the left button came up at (x, y)
        Wheel,   // (wheelX, wheelY) notches; up and right are positive
        Text,    // `text` typed (an input method's result included)
        Key,     // `key` went down
        Uncovered, // the desktop needs the window's picture again
    };
    // Paste is the paste shortcut (Ctrl+V).
    enum class Key { Backspace, Return, Escape, Paste, F1, F12, Other };

    Kind kind = Kind::Quit;
    double x = 0;
    double y = 0;
    double wheelX = 0;
    double wheelY = 0;
    std::string text;
    Key key = Key::Other;
    double seconds = 0;
};

class DesktopWindow {
public:
    virtual ~DesktopWindow() = default;

    // The next event the desktop has queued, oldest first; nullopt when none is.
    virtual std::optional<DesktopEvent> nextEvent() = 0;
    // The descriptor of the display's connection, readable when input
    // arrives; -1 when the display has none to watch.
    virtual int connection() const = 0;
    // Moves what arrived on the connection into the event queue; true when
    // the queue then holds events.
    virtual bool readConnection() = 0;

    // Shows `changed` of the frame (the whole frame the first time and after
    // `Uncovered`), scaled to the window when it is smaller.
    virtual void present(const FramePixels& frame, const PixelBox& changed) = 0;

    virtual std::optional<std::string> clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
};

// The module's one export: a window that shows frames of `frameWidth` x
// `frameHeight` pixels (scaled down to fit the display), or nullptr with the
// cause in `error`. The caller owns the result.
using OpenDesktopWindow = DesktopWindow* (*)(int frameWidth, int frameHeight, const char* title, std::string* error);
inline constexpr const char* kDesktopEntryPoint = "lanjingOpenDesktopWindow";

// Loads the module from the program's own folder and opens its window;
// nullptr, with a log line, when either fails.
std::unique_ptr<DesktopWindow> openDesktopWindow(int frameWidth, int frameHeight, const char* title);

} // namespace host
