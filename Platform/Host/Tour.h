#pragma once
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// A scripted walk through the application: a small text file of driver
// steps, one per line, played against the running application.
//
//   # comments and blank lines are skipped
//   tap 立即体验                 tap the topmost visible view showing the text
//   tap-name logaction          tap the view with that name
//   tap-at 187 400              tap a point of the window (points)
//   type phoneNumber 13800000001   type the rest of the line into the named input
//   paste phoneNumber 138 0000 0001
//   delete phoneNumber          one backspace
//   clear phoneNumber           the field's clear button
//   return phoneNumber          the return key
//   wait 2.5                    let time pass (replies arrive, timers fire), then
//                               wait for requests still on their way (see below)
//   frame                       draw one frame of the window, as the window host
//                               would, then print "frame" on standard output (so
//                               a launch can be timed from outside)
//   scroll scrollView 750 0     scroll the named scroll view to an offset
//   drag tableView 0 -300       drag its content by a finger movement
//   pull-down tableView         pull to refresh; pull-up: pull to load more
//   swipe-delete tableView 1 0  delete section 1, row 0 with a swipe
//   picker cityPicker 3 [1]     turn the named picker to row 3 (of component 1; 0 if left out)
//   pick-image 0                choose the first picture in the image picker on screen
//   cancel-image                cancel the image picker on screen
//   back                        swipe back on the navigation controller on top
//   open ProjectMakeMeetingController   push the screen registered under that name
//                               onto the navigation controller on top
//   server-down                 the API server goes away: every request fails
//                               as against a server that is down (ServerOutage.h)
//   server-up                   and comes back
//   alert-press 确定             press the alert's button with that title
//   escape                      the desktop's Esc key: back / close (EscapeKey.h)
//   expect-text 我的             a visible view shows the text
//   expect-no-text 登录          no visible view shows it
//   screenshot home             write OUT/home.png
//   list-views                  print the names, classes, texts and places of
//                               the views on screen (what tap, tap-name and
//                               type can name)
//
// Screenshots are taken only by screenshot steps. Steps that look for a view
// or a text wait up to five seconds for it to appear (replies take time); a
// step that waits, while requests to the API server are on their way, also
// waits in wall time up to that limit, so a reply a busy machine delivers
// late does not fail the tour. A step that fails stops the tour and reports
// its line. A line that cannot be read fails the tour at that line before any
// step runs.
namespace ui {
class ViewController;
}

namespace host {

class Driver;

struct TourStep {
    int line = 0;
    std::string verb;
    // The words after the verb; for verbs that end in free text, that text last.
    std::vector<std::string> words;
    std::vector<double> numbers;
};

struct TourResult {
    bool passed = true;
    // The line of the step (or unreadable line) that failed; 0 for the file itself.
    int line = 0;
    std::string message;
};

class Tour {
public:
    using ScreenMaker = std::function<std::shared_ptr<ui::ViewController>()>;

    static Tour parse(const std::string& text);
    static Tour load(const std::string& path);

    // The screens "open" steps can push, by name: screens that no tap of the
    // application reaches, which the demo shows all the same. The application
    // registers them before it plays a tour; a later registration of a name
    // replaces the earlier one.
    static void registerScreen(const std::string& name, ScreenMaker make);

    const std::vector<TourStep>& steps() const { return m_steps; }

    // Plays every step in order; screenshots go into `outputFolder`, made if
    // missing, and view listings to `listings`. Ends early, passed, once
    // `stopped()` holds after a step (the application has exited).
    TourResult play(Driver& driver, const std::string& outputFolder, const std::function<bool()>& stopped = {},
                    std::ostream& listings = std::cout) const;

private:
    std::vector<TourStep> m_steps;
    TourResult m_parseError;
};

} // namespace host
