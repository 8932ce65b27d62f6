#include "Host/Tour.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "Foundation/ProcessReset.h"
#include "Host/Driver.h"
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
constexpr double kFindPollSeconds = 0.1;

double findTimeoutSeconds()
{
    const char* configured = std::getenv("LANJING_TOUR_WAIT");
    double seconds = configured ? std::atof(configured) : 0;
    return seconds > 0 && seconds < 3600 ? seconds : kDefaultFindTimeoutSeconds;
}

struct Grammar {
    const char* verb;
    // Words that must follow the verb, and from which of them on they are numbers.
    size_t words;
    size_t firstNumber;
    // Whether the rest of the line is one free text that must be there.
    bool text;
    // Words that may follow the required ones.
    size_t optionalWords = 0;
};

constexpr size_t kNoNumbers = 99;
// The largest picture index a step may name: every whole number up to it is exact as a double.
constexpr double kLargestIndex = 9007199254740992.0;

const Grammar kGrammar[] = {
    {"tap", 0, kNoNumbers, true},
    {"tap-name", 1, kNoNumbers, false},
    {"tap-at", 2, 0, false},
    {"type", 1, kNoNumbers, true},
    {"paste", 1, kNoNumbers, true},
    {"delete", 1, kNoNumbers, false},
    {"clear", 1, kNoNumbers, false},
    {"return", 1, kNoNumbers, false},
    {"wait", 1, 0, false},
    {"frame", 0, kNoNumbers, false},
    {"scroll", 3, 1, false},
    {"drag", 3, 1, false},
    {"pull-down", 1, kNoNumbers, false},
    {"pull-up", 1, kNoNumbers, false},
    {"swipe-delete", 3, 1, false},
    {"picker", 2, 1, false, 1},
    {"pick-image", 1, 0, false},
    {"cancel-image", 0, kNoNumbers, false},
    {"back", 0, kNoNumbers, false},
    {"open", 1, kNoNumbers, false},
    {"alert-press", 0, kNoNumbers, true},
    {"expect-text", 0, kNoNumbers, true},
    {"expect-no-text", 0, kNoNumbers, true},
    {"screenshot", 1, kNoNumbers, false},
    {"list-views", 0, kNoNumbers, false},
    {"server-down", 0, kNoNumbers, false},
    {"server-up", 0, kNoNumbers, false},
};

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::optional<double> number(const std::string& word)
{
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads one line into `step`; the empty text, or what is wrong with the line.
std::string parseLine(const std::string& line, TourStep& step)
{
    std::istringstream words(line);
    words >> step.verb;
    const Grammar* grammar = nullptr;
    for (const Grammar& candidate : kGrammar) {
        if (step.verb == candidate.verb)
            grammar = &candidate;
    }
    if (!grammar)
        return "unknown step '" + step.verb + "'";
    for (size_t index = 0; index < grammar->words + grammar->optionalWords; ++index) {
        std::string word;
        if (!(words >> word)) {
            if (index < grammar->words)
                return "'" + step.verb + "' needs " + std::to_string(grammar->words) + " word(s)";
            break;
        }
        if (index >= grammar->firstNumber) {
            std::optional<double> value = number(word);
            if (!value)
                return "'" + word + "' is not a number";
            step.numbers.push_back(*value);
        }
        step.words.push_back(word);
    }
    std::string rest;
    std::getline(words, rest);
    rest = trimmed(rest);
    if (grammar->text && rest.empty())
        return "'" + step.verb + "' needs a text";
    if (!grammar->text && !rest.empty())
        return "unexpected '" + rest + "' after '" + step.verb + "'";
    if (grammar->text)
        step.words.push_back(rest);
    if (step.verb == "screenshot" && step.words[0].find_first_of("/\\") != std::string::npos)
        return "a screenshot name is a plain file name";
    if (step.verb == "wait" && step.numbers[0] < 0)
        return "a wait cannot be negative";
    // Beyond 2^53 a double no longer counts whole numbers, and the index could
    // not be converted without wrapping.
    if (step.verb == "pick-image"
        && (step.numbers[0] < 0 || step.numbers[0] != std::floor(step.numbers[0]) || step.numbers[0] > kLargestIndex))
        return "a picture index is a whole number from 0";
    return {};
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
    const double timeout = findTimeoutSeconds();
    const auto started = std::chrono::steady_clock::now();
    for (double waited = 0;; waited += kFindPollSeconds) {
        if (found())
            return true;
        const bool inFlight = Driver::hasRequestsInFlight();
        if (waited >= timeout && (!inFlight || wallSecondsSince(started) >= timeout))
            return false;
        driver.advance(kFindPollSeconds);
        if (inFlight)
            driver.awaitRequests(kFindPollSeconds);
    }
}

// A "wait" step: the time it names on the application's clock, then, while
// requests are still on their way, up to the step limit of wall time for them.
void waitAndLetRepliesArrive(Driver& driver, double seconds)
{
    driver.advance(seconds);
    if (Driver::hasRequestsInFlight())
        driver.awaitRequests(findTimeoutSeconds());
}

std::map<std::string, Tour::ScreenMaker>& registeredScreens()
{
    static std::map<std::string, Tour::ScreenMaker> screens;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("tour screens", [] { screens.clear(); });
    return screens;
}

ui::View* waitForNamed(Driver& driver, const std::string& name)
{
    ui::View* view = nullptr;
    waitFor(driver, [&] {
        view = driver.viewNamed(name);
        return view && driver.isVisible(*view);
    });
    return view;
}

template <typename View>
View* waitForNamedAs(Driver& driver, const std::string& name)
{
    return dynamic_cast<View*>(waitForNamed(driver, name));
}

Outcome missing(const TourStep& step, const char* kind)
{
    return Outcome::failure(step.verb + ": no visible " + kind + " is named '" + step.words[0] + "'");
}

Outcome runStep(Driver& driver, const TourStep& step, const std::string& outputFolder, std::ostream& listings)
{
    const std::string& verb = step.verb;
    const std::vector<std::string>& words = step.words;
    if (verb == "list-views") {
        listings << "views on screen at line " << step.line << " (name, class, text, place):\n"
                 << driver.viewListing() << std::flush;
        return Outcome::success();
    }
    if (verb == "tap") {
        if (!waitFor(driver, [&] { return driver.viewWithText(words[0]) != nullptr; }))
            return Outcome::failure("tap: no visible view shows '" + words[0] + "'");
        return driver.tap(words[0]);
    }
    if (verb == "expect-text") {
        if (!waitFor(driver, [&] { return driver.viewWithText(words[0]) != nullptr; }))
            return Outcome::failure("expect-text: no visible view shows '" + words[0] + "'");
        return Outcome::success();
    }
    if (verb == "expect-no-text") {
        if (!waitFor(driver, [&] { return driver.viewWithText(words[0]) == nullptr; }))
            return Outcome::failure("expect-no-text: '" + words[0] + "' still shows");
        return Outcome::success();
    }
    if (verb == "alert-press") {
        waitFor(driver, [&] { return driver.currentAlert().has_value(); });
        return driver.pressAlertButton(words[0]);
    }
    if (verb == "tap-at")
        return driver.tapAt({step.numbers[0], step.numbers[1]});
    if (verb == "wait") {
        waitAndLetRepliesArrive(driver, step.numbers[0]);
        return Outcome::success();
    }
    if (verb == "frame") {
        Outcome drawn = driver.drawFrame();
        if (drawn) {
            std::fputs("frame\n", stdout);
            std::fflush(stdout);
        }
        return drawn;
    }
    if (verb == "back")
        return driver.backSwipe();
    if (verb == "server-down")
        return ServerOutage::begin();
    if (verb == "server-up")
        return ServerOutage::end();
    if (verb == "open") {
        auto found = registeredScreens().find(words[0]);
        if (found == registeredScreens().end() || !found->second)
            return Outcome::failure("open: no screen is registered as '" + words[0] + "'");
        return driver.push(found->second());
    }
    if (verb == "pick-image") {
        waitFor(driver, [&] { return driver.imagePicker() != nullptr; });
        return driver.pickImage(static_cast<size_t>(step.numbers[0]));
    }
    if (verb == "cancel-image")
        return driver.cancelImagePicker();
    if (verb == "screenshot") {
        if (outputFolder.empty())
            return Outcome::failure("screenshot: no output folder was given");
        return driver.writeScreenshot((std::filesystem::path(outputFolder) / (words[0] + ".png")).string());
    }
    if (verb == "tap-name") {
        ui::View* view = waitForNamed(driver, words[0]);
        return view ? driver.tap(*view) : missing(step, "view");
    }
    if (verb == "type" || verb == "paste" || verb == "delete" || verb == "clear" || verb == "return") {
        auto* input = waitForNamedAs<ui::TextInput>(driver, words[0]);
        if (!input)
            return missing(step, "text input");
        if (verb == "type")
            return driver.type(*input, words[1]);
        if (verb == "paste")
            return driver.paste(*input, words[1]);
        if (verb == "delete")
            return driver.deleteBackward(*input);
        return verb == "clear" ? driver.clear(*input) : driver.pressReturn(*input);
    }
    if (verb == "picker") {
        auto* picker = waitForNamedAs<ui::PickerView>(driver, words[0]);
        if (!picker)
            return missing(step, "picker");
        const long component = step.numbers.size() > 1 ? std::lround(step.numbers[1]) : 0;
        return driver.selectPickerRow(*picker, std::lround(step.numbers[0]), component);
    }
    if (verb == "swipe-delete") {
        auto* table = waitForNamedAs<ui::TableView>(driver, words[0]);
        if (!table)
            return missing(step, "table");
        return driver.swipeToDelete(*table, ui::IndexPath::forRow(std::lround(step.numbers[1]), std::lround(step.numbers[0])));
    }
    auto* scrollView = waitForNamedAs<ui::ScrollView>(driver, words[0]);
    if (!scrollView)
        return missing(step, "scroll view");
    if (verb == "scroll")
        return driver.scrollTo(*scrollView, {step.numbers[0], step.numbers[1]});
    if (verb == "drag")
        return driver.drag(*scrollView, {step.numbers[0], step.numbers[1]});
    return verb == "pull-down" ? driver.pullDown(*scrollView) : driver.pullUp(*scrollView);
}

} // namespace

void Tour::registerScreen(const std::string& name, ScreenMaker make)
{
    registeredScreens()[name] = std::move(make);
}

Tour Tour::parse(const std::string& text)
{
    Tour tour;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        TourStep step;
        step.line = number;
        if (std::string problem = parseLine(line, step); !problem.empty()) {
            tour.m_parseError = {false, number, problem};
            return tour;
        }
        tour.m_steps.push_back(std::move(step));
    }
    return tour;
}

Tour Tour::load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Tour tour;
        tour.m_parseError = {false, 0, "cannot read the tour " + path};
        return tour;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

TourResult Tour::play(Driver& driver, const std::string& outputFolder, const std::function<bool()>& stopped,
                      std::ostream& listings) const
{
    if (!m_parseError.passed)
        return m_parseError;
    if (!outputFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(outputFolder, error);
        if (error)
            return {false, 0, "cannot make the output folder " + outputFolder + ": " + error.message()};
    }
    for (const TourStep& step : m_steps) {
        if (Outcome outcome = runStep(driver, step, outputFolder, listings); !outcome)
            return {false, step.line, outcome.message()};
        if (stopped && stopped())
            break;
    }
    return {};
}

} // namespace host
