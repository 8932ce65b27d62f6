/*
 * Implements the tour verbs as one table: each entry pairs a line's grammar (required words, where
 * numbers begin, free text, optional words) with a check and a handler that plays the step against
 * a Driver. Handlers that need a view or a text first poll through waitFor, which moves the
 * application's clock on in small steps and, while requests are in flight, also waits for them in
 * wall time. Handlers for a kind of view go through a template that finds the named view as that
 * class and reports a missing one in one wording. tourVerbNamed looks a verb up in the table, and
 * registeredTourScreens holds the makers that open steps push.
 */
#include "Host/TourVerbs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

#include "Foundation/ProcessReset.h"
#include "Host/Driver.h"
#include "Host/EscapeKey.h"
#include "Host/ServerOutage.h"
#include "UI/IndexPath.h"
#include "UI/PickerView.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/TextInput.h"
#include "UI/View.h"
#include "UI/ViewController.h"

namespace host {

namespace {

// How long a step waits for its view or text to appear (LANJING_TOUR_WAIT
// seconds, else five), and how often it looks. Tests on a loaded machine give
// more time: a step that finds what it looks for never waits longer. While
// requests to the API server are on their way, the limit counts in wall time
// too: a reply that a busy machine delivers late still comes within it.
constexpr double kDefaultFindTimeoutSeconds = 5;
// Each look moves the application's clock on by this much, so with the default limit a step looks
// about fifty times before it gives up.
constexpr double kFindPollSeconds = 0.1;

// A firstNumber beyond every word count in the table (at most three required words plus one
// optional), so no word of a verb that uses it falls at or after it.
constexpr size_t kNoNumbers = 99;
// The largest picture index a step may name: every whole number up to it is exact as a double.
constexpr double kLargestIndex = 9007199254740992.0;

// Reads the environment on every call. A value atof cannot read gives 0, and anything not strictly
// between 0 and 3600 falls back to the default: "abc", "-2" and "7200" all give 5, while "12"
// gives 12.
double findTimeoutSeconds()
{
    const char* configured = std::getenv("LANJING_TOUR_WAIT");
    double seconds = configured ? std::atof(configured) : 0;
    return seconds > 0 && seconds < 3600 ? seconds : kDefaultFindTimeoutSeconds;
}

double wallSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Looks until `found` holds or the time is up, letting the application run
// meanwhile: the limit on the application's clock, and while requests are on
// their way, on the wall clock as well.
bool waitFor(Driver& driver, const std::function<bool()>& found)
{
    // The limit is read once per wait; waited counts seconds on the application's clock, and
    // started measures wall time.
    const double timeout = findTimeoutSeconds();
    const auto started = std::chrono::steady_clock::now();
    // found is tested before any time passes, so a view that is already there costs no advance at
    // all.
    for (double waited = 0;; waited += kFindPollSeconds) {
        if (found())
            return true;
        const bool inFlight = Driver::hasRequestsInFlight();
        // Gives up only when application time is spent and either nothing is in flight or wall
        // time has reached the limit too. With a limit of 5, after 5.0 application seconds with a
        // request still pending but only 2 wall seconds gone, it keeps looking.
        if (waited >= timeout && (!inFlight || wallSecondsSince(started) >= timeout))
            return false;
        // Advancing lets timers and delivered replies run; awaiting then gives a request in flight
        // up to one poll of wall time to arrive before the next look.
        driver.advance(kFindPollSeconds);
        if (inFlight)
            driver.awaitRequests(kFindPollSeconds);
    }
}

ui::View* waitForNamed(Driver& driver, const std::string& name)
{
    ui::View* view = nullptr;
    // The lambda stores each view found by name before it tests visibility, so the result is the
    // last view found under that name, visible or not; it is null only when no lookup found one.
    waitFor(driver, [&] {
        view = driver.viewNamed(name);
        return view && driver.isVisible(*view);
    });
    return view;
}

template <typename View>
View* waitForNamedAs(Driver& driver, const std::string& name)
{
    // A view of another class gives null, so the caller reports it as missing of that kind.
    return dynamic_cast<View*>(waitForNamed(driver, name));
}

Outcome missing(const TourStep& step, const char* kind)
{
    // Every verb routed here requires at least one word, its view's name, so words[0] exists; the
    // message reads like "tap-name: no visible view is named 'x'".
    return Outcome::failure(step.verb + ": no visible " + kind + " is named '" + step.words[0] + "'");
}

// Steps on a visible view showing a text (the step's free text).

bool waitForText(Driver& driver, const std::string& text)
{
    return waitFor(driver, [&] { return driver.viewWithText(text) != nullptr; });
}

Outcome tapText(TourPlayer& player, const TourStep& step)
{
    if (!waitForText(player.driver, step.words[0]))
        return Outcome::failure("tap: no visible view shows '" + step.words[0] + "'");
    // The text, not the view the wait found, goes to the driver, which looks it up again to tap
    // it.
    return player.driver.tap(step.words[0]);
}

Outcome expectText(TourPlayer& player, const TourStep& step)
{
    if (!waitForText(player.driver, step.words[0]))
        return Outcome::failure("expect-text: no visible view shows '" + step.words[0] + "'");
    return Outcome::success();
}

Outcome expectNoText(TourPlayer& player, const TourStep& step)
{
    // Waits for the text to go away, so a view that disappears within the limit still passes.
    if (!waitFor(player.driver, [&] { return player.driver.viewWithText(step.words[0]) == nullptr; }))
        return Outcome::failure("expect-no-text: '" + step.words[0] + "' still shows");
    return Outcome::success();
}

Outcome pressAlertButton(TourPlayer& player, const TourStep& step)
{
    // The wait's own result is ignored: the press is attempted either way and its outcome
    // returned.
    waitFor(player.driver, [&] { return player.driver.currentAlert().has_value(); });
    return player.driver.pressAlertButton(step.words[0]);
}

// Steps on a named view (the step's first word).

Outcome tapName(TourPlayer& player, const TourStep& step)
{
    ui::View* view = waitForNamed(player.driver, step.words[0]);
    return view ? player.driver.tap(*view) : missing(step, "view");
}

// Shared by all text-input verbs: finds the named view as a TextInput and hands it to act. For
// type and paste, the free text that ends the line is words[1].
template <Outcome (*act)(Driver&, ui::TextInput&, const TourStep&)>
Outcome onTextInput(TourPlayer& player, const TourStep& step)
{
    auto* input = waitForNamedAs<ui::TextInput>(player.driver, step.words[0]);
    return input ? act(player.driver, *input, step) : missing(step, "text input");
}

Outcome typeText(Driver& driver, ui::TextInput& input, const TourStep& step) { return driver.type(input, step.words[1]); }
Outcome pasteText(Driver& driver, ui::TextInput& input, const TourStep& step) { return driver.paste(input, step.words[1]); }
Outcome deleteBackward(Driver& driver, ui::TextInput& input, const TourStep&) { return driver.deleteBackward(input); }
Outcome clearText(Driver& driver, ui::TextInput& input, const TourStep&) { return driver.clear(input); }
Outcome pressReturn(Driver& driver, ui::TextInput& input, const TourStep&) { return driver.pressReturn(input); }

template <Outcome (*act)(Driver&, ui::ScrollView&, const TourStep&)>
Outcome onScrollView(TourPlayer& player, const TourStep& step)
{
    auto* scrollView = waitForNamedAs<ui::ScrollView>(player.driver, step.words[0]);
    return scrollView ? act(player.driver, *scrollView, step) : missing(step, "scroll view");
}

// scroll has three words with numbers from the second, so numbers[0] and numbers[1] are the
// offset: "scroll scrollView 750 0" scrolls to (750, 0).
Outcome scrollTo(Driver& driver, ui::ScrollView& scrollView, const TourStep& step)
{
    return driver.scrollTo(scrollView, {step.numbers[0], step.numbers[1]});
}
Outcome drag(Driver& driver, ui::ScrollView& scrollView, const TourStep& step)
{
    return driver.drag(scrollView, {step.numbers[0], step.numbers[1]});
}
Outcome pullDown(Driver& driver, ui::ScrollView& scrollView, const TourStep&) { return driver.pullDown(scrollView); }
Outcome pullUp(Driver& driver, ui::ScrollView& scrollView, const TourStep&) { return driver.pullUp(scrollView); }

Outcome swipeToDelete(TourPlayer& player, const TourStep& step)
{
    auto* table = waitForNamedAs<ui::TableView>(player.driver, step.words[0]);
    if (!table)
        return missing(step, "table");
    // The step gives the section first, while forRow takes the row first: "swipe-delete tableView
    // 1 0" has numbers {1, 0} and makes row 0 of section 1. lround rounds halves away from zero.
    const ui::IndexPath row = ui::IndexPath::forRow(std::lround(step.numbers[1]), std::lround(step.numbers[0]));
    return player.driver.swipeToDelete(*table, row);
}

Outcome turnPicker(TourPlayer& player, const TourStep& step)
{
    auto* picker = waitForNamedAs<ui::PickerView>(player.driver, step.words[0]);
    if (!picker)
        return missing(step, "picker");
    // The optional word adds a second number only when present: "picker cityPicker 3" turns
    // component 0 to row 3, and "picker cityPicker 3 1" turns component 1.
    const long component = step.numbers.size() > 1 ? std::lround(step.numbers[1]) : 0;
    return player.driver.selectPickerRow(*picker, std::lround(step.numbers[0]), component);
}

// Steps on the window, the clock and the application.

Outcome tapAt(TourPlayer& player, const TourStep& step)
{
    // Both words are numbers, a point of the window in points.
    return player.driver.tapAt({step.numbers[0], step.numbers[1]});
}

// The time the step names on the application's clock, then, while requests
// are still on their way, up to the step limit of wall time for them.
Outcome wait(TourPlayer& player, const TourStep& step)
{
    // The whole named time passes at once, then requests still in flight get up to the full step
    // limit of wall time. The step itself always succeeds; a negative time is turned away by
    // notNegative's check.
    player.driver.advance(step.numbers[0]);
    if (Driver::hasRequestsInFlight())
        player.driver.awaitRequests(findTimeoutSeconds());
    return Outcome::success();
}

Outcome drawFrame(TourPlayer& player, const TourStep&)
{
    // Prints only after a frame was drawn, and flushes so that a process reading standard output
    // sees the line at once.
    Outcome drawn = player.driver.drawFrame();
    if (drawn) {
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
    }
    return drawn;
}

Outcome pickImage(TourPlayer& player, const TourStep& step)
{
    waitFor(player.driver, [&] { return player.driver.imagePicker() != nullptr; });
    // The cast is exact because pictureIndex admits only whole numbers from 0 up to 2^53.
    return player.driver.pickImage(static_cast<size_t>(step.numbers[0]));
}

Outcome cancelImage(TourPlayer& player, const TourStep&) { return player.driver.cancelImagePicker(); }
Outcome backSwipe(TourPlayer& player, const TourStep&) { return player.driver.backSwipe(); }

Outcome openScreen(TourPlayer& player, const TourStep& step)
{
    auto found = registeredTourScreens().find(step.words[0]);
    // A name registered with an empty maker counts as unregistered.
    if (found == registeredTourScreens().end() || !found->second)
        return Outcome::failure("open: no screen is registered as '" + step.words[0] + "'");
    return player.driver.push(found->second());
}

Outcome writeScreenshot(TourPlayer& player, const TourStep& step)
{
    // An empty folder fails only screenshot steps; the other steps run without one.
    if (player.outputFolder.empty())
        return Outcome::failure("screenshot: no output folder was given");
    // With folder OUT, "screenshot home" writes OUT/home.png; plainFileName keeps the name inside
    // the folder.
    return player.driver.writeScreenshot((std::filesystem::path(player.outputFolder) / (step.words[0] + ".png")).string());
}

Outcome listViews(TourPlayer& player, const TourStep& step)
{
    // Flushed at once, so the listing appears in order with the application's other output.
    player.listings << "views on screen at line " << step.line << " (name, class, text, place):\n"
                    << player.driver.viewListing() << std::flush;
    return Outcome::success();
}

Outcome escape(TourPlayer& player, const TourStep&) { return pressEscape(player.driver); }

Outcome serverDown(TourPlayer&, const TourStep&) { return ServerOutage::begin(); }
Outcome serverUp(TourPlayer&, const TourStep&) { return ServerOutage::end(); }

// Checks beyond the words' count and kinds.

std::string anyStep(const TourStep&) { return {}; }

std::string plainFileName(const TourStep& step)
{
    // Both slash kinds are refused, so a name cannot reach into another folder in either path
    // syntax.
    return step.words[0].find_first_of("/\\") == std::string::npos ? "" : "a screenshot name is a plain file name";
}

std::string notNegative(const TourStep& step)
{
    // Zero is allowed: "wait 0" only lets requests in flight arrive.
    return step.numbers[0] < 0 ? "a wait cannot be negative" : "";
}

// Beyond 2^53 a double no longer counts whole numbers, and the index could
// not be converted without wrapping.
std::string pictureIndex(const TourStep& step)
{
    // 1.5 fails the whole-number test, and so does NaN, since NaN never equals its floor; -0
    // passes as 0.
    const double index = step.numbers[0];
    return index < 0 || index != std::floor(index) || index > kLargestIndex ? "a picture index is a whole number from 0"
                                                                           : "";
}

//  name             words  numbers from  text   optional  check          play
const TourVerb kVerbs[] = {
    {"tap",            0, kNoNumbers, true,  0, anyStep,       tapText},
    {"tap-name",       1, kNoNumbers, false, 0, anyStep,       tapName},
    {"tap-at",         2, 0,          false, 0, anyStep,       tapAt},
    {"type",           1, kNoNumbers, true,  0, anyStep,       onTextInput<typeText>},
    {"paste",          1, kNoNumbers, true,  0, anyStep,       onTextInput<pasteText>},
    {"delete",         1, kNoNumbers, false, 0, anyStep,       onTextInput<deleteBackward>},
    {"clear",          1, kNoNumbers, false, 0, anyStep,       onTextInput<clearText>},
    {"return",         1, kNoNumbers, false, 0, anyStep,       onTextInput<pressReturn>},
    {"wait",           1, 0,          false, 0, notNegative,   wait},
    {"frame",          0, kNoNumbers, false, 0, anyStep,       drawFrame},
    {"scroll",         3, 1,          false, 0, anyStep,       onScrollView<scrollTo>},
    {"drag",           3, 1,          false, 0, anyStep,       onScrollView<drag>},
    {"pull-down",      1, kNoNumbers, false, 0, anyStep,       onScrollView<pullDown>},
    {"pull-up",        1, kNoNumbers, false, 0, anyStep,       onScrollView<pullUp>},
    {"swipe-delete",   3, 1,          false, 0, anyStep,       swipeToDelete},
    {"picker",         2, 1,          false, 1, anyStep,       turnPicker},
    {"pick-image",     1, 0,          false, 0, pictureIndex,  pickImage},
    {"cancel-image",   0, kNoNumbers, false, 0, anyStep,       cancelImage},
    {"back",           0, kNoNumbers, false, 0, anyStep,       backSwipe},
    {"open",           1, kNoNumbers, false, 0, anyStep,       openScreen},
    {"alert-press",    0, kNoNumbers, true,  0, anyStep,       pressAlertButton},
    {"escape",         0, kNoNumbers, false, 0, anyStep,       escape},
    {"expect-text",    0, kNoNumbers, true,  0, anyStep,       expectText},
    {"expect-no-text", 0, kNoNumbers, true,  0, anyStep,       expectNoText},
    {"screenshot",     1, kNoNumbers, false, 0, plainFileName, writeScreenshot},
    {"list-views",     0, kNoNumbers, false, 0, anyStep,       listViews},
    {"server-down",    0, kNoNumbers, false, 0, anyStep,       serverDown},
    {"server-up",      0, kNoNumbers, false, 0, anyStep,       serverUp},
};

} // namespace

const TourVerb* tourVerbNamed(const std::string& name)
{
    // A linear search over the table; the comparison is exact, so case matters and a misspelt verb
    // gives nullptr.
    for (const TourVerb& verb : kVerbs) {
        if (name == verb.name)
            return &verb;
    }
    return nullptr;
}

std::map<std::string, Tour::ScreenMaker>& registeredTourScreens()
{
    // A function-local static, so the map is built on its first use, whichever file registers
    // first.
    static std::map<std::string, Tour::ScreenMaker> screens;
    // Registered once, on the first call, so a process reset empties the map of screens.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("tour screens", [] { screens.clear(); });
    return screens;
}

} // namespace host
