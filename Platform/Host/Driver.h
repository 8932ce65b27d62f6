#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Host/Outcome.h"

namespace gfx {
class Canvas;
}
namespace ui {
class ImagePickerController;
class PickerView;
class ScrollView;
class TableView;
class TextInput;
class View;
class ViewController;
class Window;
struct IndexPath;
} // namespace ui

// Drives the application as a person would, for screen tests and tours: it
// works on the key window at the time of each call, finds views by the text
// they show or by name (see VisibleViews.h for what counts as visible), and
// feeds touches and keystrokes through the kit's own paths (hit-testing,
// the focused input's keyboard edits), never through private members.
//
// Every input step drains the main queue afterwards, as the run loop would
// before the next event; time moves only through advance(). Steps report
// what went wrong through an Outcome; finding calls return nullptr.
//
//   host::Driver driver;
//   ASSERT_TRUE(driver.type("phoneNumber", "13800000001"));
//   ASSERT_TRUE(driver.tap("获取验证码"));
//   driver.advance(1);
//   EXPECT_NE(driver.viewWithText("59s"), nullptr);
namespace host {

struct AlertInfo {
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::vector<std::string> buttonTitles;
    bool isActionSheet = false;
};

class Driver {
public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The key window, or nullptr before the application made one.
    ui::Window* window() const;

    // Finding.
    ui::View* viewWithText(const std::string& text) const;
    // A visible view with the name first, else a hidden one (to read its state).
    ui::View* viewNamed(const std::string& name) const;
    template <typename View>
    View* viewNamed(const std::string& name) const { return dynamic_cast<View*>(viewNamed(name)); }
    bool isVisible(const ui::View& view) const;

    // Reading. text(): a text input's text (not its placeholder), else what the view shows.
    static std::string text(const ui::View& view);
    // A label's, a button's current title or a text input's text colour.
    static std::optional<gfx::Color> textColor(const ui::View& view);
    static gfx::Rect frameInWindow(const ui::View& view);
    // Controls: their enabled flag; other views: whether they take touches.
    static bool isEnabled(const ui::View& view);

    // Touches. A tap on a view lands in the middle of its visible part and goes
    // wherever hit-testing sends it there, as a finger's would.
    Outcome tap(const std::string& text);
    Outcome tapNamed(const std::string& name);
    Outcome tap(ui::View& view);
    Outcome tapAt(gfx::Point point);

    // Keyboard. The input is tapped first unless it has the focus already;
    // type() makes one edit per character at the cursor, paste() one edit
    // with the whole text, deleteBackward() removes the character before
    // the cursor. Edits the input's delegate refuses are a normal result.
    Outcome type(ui::TextInput& input, const std::string& text);
    Outcome paste(ui::TextInput& input, const std::string& text);
    Outcome deleteBackward(ui::TextInput& input);
    // The text field's clear button (it must be showing once focused).
    Outcome clear(ui::TextInput& input);
    // The return key: a text field asks its delegate; a text view gets "\n".
    Outcome pressReturn(ui::TextInput& input);
    // The same, for the input with that name.
    Outcome type(const std::string& name, const std::string& text);
    Outcome paste(const std::string& name, const std::string& text);
    Outcome deleteBackward(const std::string& name);
    Outcome clear(const std::string& name);
    Outcome pressReturn(const std::string& name);

    // Scrolling. A drag moves the finger by `fingerMovement` (down is positive y)
    // over `seconds`, time passing as it goes with the run loop in Tracking
    // mode, and lifts it without speed, so the content rests where it was
    // dragged (springing back when pulled past an end).
    Outcome drag(ui::ScrollView& scrollView, gfx::Point fingerMovement, double seconds = 0.25);
    // A drag that pulls the content past its top by more than the refresh
    // header's height; pullUp() past its bottom by more than the footer's.
    Outcome pullDown(ui::ScrollView& scrollView);
    Outcome pullUp(ui::ScrollView& scrollView);
    // Drags the content to `offset` and brings the glide after it to rest at
    // once. A paging view is let go just short of the page, so that it
    // settles onto it and its delegate hears the deceleration end.
    Outcome scrollTo(ui::ScrollView& scrollView, gfx::Point offset);
    // Swipes the row to show its delete button, then taps that button.
    Outcome swipeToDelete(ui::TableView& tableView, const ui::IndexPath& indexPath);

    // Turns the picker's wheel to a row, as a person does (its delegate hears it).
    Outcome selectPickerRow(ui::PickerView& picker, long row, long component = 0);

    // The image picker on screen (or nullptr): choose its picture at `index`, or cancel.
    ui::ImagePickerController* imagePicker() const;
    Outcome pickImage(size_t index);
    Outcome cancelImagePicker();

    // The navigation controller of the screen on top: a swipe from the left edge.
    Outcome backSwipe();
    // Pushes `screen` onto that navigation controller, animated, as a screen's
    // own button would; the animation ends with the next advance().
    Outcome push(std::shared_ptr<ui::ViewController> screen);

    // Alerts and action sheets: the one on screen, and pressing its button
    // (a tap on it). The handler runs once the alert has gone, after the
    // closing animation: advance(0.3) or more to get there.
    std::optional<AlertInfo> currentAlert() const;
    Outcome pressAlertButton(const std::string& title);

    // Time. Under the virtual clock advance() moves it, firing timers and
    // animation completions in order; under the real clock it turns the run
    // loop for that long, so replies and timers arrive.
    void advance(double seconds);
    void drain();
    // Whether requests to the API server sent over HTTP are on their way.
    static bool hasRequestsInFlight();
    // Turns the run loop in wall time, whichever clock the application runs
    // on, until no request to the API server is on its way or `seconds`
    // passed; a reply's network traffic moves only in wall time. Returns
    // whether none is on its way.
    bool awaitRequests(double seconds);

    // The visible texts, one per line in reading order.
    std::string screenText() const;
    // The visible views with a name or a text, one per line in reading order:
    // name, class, text and place (see viewListing in VisibleViews.h).
    std::string viewListing() const;
    // The key window drawn by the kit's renderer at the screen's scale, as PNG
    // (empty without a key window).
    std::string screenshotPNG() const;
    Outcome writeScreenshot(const std::string& path) const;
    // Draws the key window once, as the window host would.
    Outcome drawFrame() const;
    // The three calls above draw into one canvas kept from frame to frame, as
    // the window host keeps its own (a new one only for a window of another
    // size or scale): the last frame drawn, or nullptr before the first.
    const gfx::Canvas* frame() const { return m_frame.get(); }
    // Called after every frame drawn for the three calls above (the launch
    // writes the settings it held back once the first frame is out).
    void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }

private:
    Outcome withWindow(const char* step) const;
    const gfx::Canvas& renderFrame() const;
    Outcome focus(ui::TextInput& input);
    ui::TextInput* inputNamed(const std::string& name) const;

    std::function<void()> m_frameObserver;
    // A frame is 4 MB at the phone's size: made afresh each time, it would be
    // mapped, faulted in and unmapped again for every picture.
    mutable std::unique_ptr<gfx::Canvas> m_frame;
};

} // namespace host
