/*
 * Turns test steps into the input a person would give the key window, and reads back what that
 * window shows. Views are found through the VisibleViews helpers and acted on through
 * ui::DriverAccess, hit-testing and the focused-input keyboard helpers. Each step then drains the
 * main run loop, so posted work runs before the step returns. A step holds a shared_ptr to the
 * view or controller it works on, because a handler may replace the screen and free it mid-step.
 * Failures come back as an Outcome whose message starts with the step's name. Screenshots and
 * drawFrame go through renderFrame, which reuses one mutable canvas.
 */
#include "Host/Driver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Host/KeyboardInput.h"
#include "Host/TopScreen.h"
#include "Host/VisibleViews.h"
#include "Net/HttpTransport.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/Label.h"
#include "UI/ImagePickerController.h"
#include "UI/NavigationController.h"
#include "UI/PickerView.h"
#include "UI/RefreshFooter.h"
#include "UI/RefreshHeader.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

namespace host {

namespace {

// A finger's movement reaches the content this often while it drags.
constexpr double kMovesPerSecond = 30;
// How far past the refresh threshold a pull goes.
constexpr double kPullMargin = 10;
// How far short of its page a paging view is let go.
constexpr double kPagingShortfall = 10;

// How a message names a view: by its name, else by what it shows.
std::string describe(const ui::View& view)
{
    // The name wins over the text: a view named login gives "'login'", and an unnamed label
    // showing OK gives "the view showing 'OK'".
    if (!view.name().empty())
        return "'" + view.name() + "'";
    if (std::string text = view.visibleText(); !text.empty())
        return "the view showing '" + text + "'";
    return "an unnamed view";
}

} // namespace

// Defined here rather than inline in the header because m_frame is a unique_ptr to gfx::Canvas,
// which the header only forward-declares; destroying it needs the complete type.
Driver::Driver() = default;
Driver::~Driver() = default;

// The key window drawn whole at the screen's scale, into the kept canvas
// (renderWindow covers every pixel, whatever the canvas held). A picture
// taken for a test or a tour leaves what changed for the window host's next
// frame.
const gfx::Canvas& Driver::renderFrame() const
{
    // Callers must make sure a key window exists first: drawFrame and writeScreenshot go through
    // withWindow, and screenshotPNG tests the pointer.
    ui::Window& key = *window();
    const double scale = ui::Screen::main().scale();
    // A new canvas is made only when the window's size or the screen's scale differs from the kept
    // one; otherwise the pixels are drawn over in place.
    if (!m_frame || m_frame->size() != key.bounds().size || m_frame->scale() != scale)
        m_frame = std::make_unique<gfx::Canvas>(key.bounds().size, scale);
    key.layoutIfNeeded();
    // The changed region is read before rendering and put back afterwards, so this extra picture
    // does not use up the region the window host still has to present.
    const gfx::Rect changed = key.changedRect();
    ui::renderWindow(key, *m_frame);
    key.markChanged(changed);
    // The observer is copied before it is called, so it may call setFrameObserver while it runs
    // without destroying the function being executed.
    if (const std::function<void()> observer = m_frameObserver)
        observer();
    return *m_frame;
}

ui::Window* Driver::window() const
{
    return ui::Window::keyWindow();
}

Outcome Driver::withWindow(const char* step) const
{
    // For example, withWindow("tap") fails with "tap: the application has no key window".
    if (!window())
        return Outcome::failure(std::string(step) + ": the application has no key window");
    return Outcome::success();
}

ui::View* Driver::viewWithText(const std::string& text) const
{
    ui::Window* key = window();
    return key ? visibleViewWithText(*key, text) : nullptr;
}

ui::View* Driver::viewNamed(const std::string& name) const
{
    ui::Window* key = window();
    return key ? host::viewNamed(*key, name) : nullptr;
}

bool Driver::isVisible(const ui::View& view) const
{
    ui::Window* key = window();
    return key && visibleRect(*key, view).has_value();
}

std::string Driver::text(const ui::View& view)
{
    // A text input is checked first so that its text, not the placeholder it may be showing, is
    // what comes back.
    if (const auto* input = dynamic_cast<const ui::TextInput*>(&view))
        return input->text();
    return view.visibleText();
}

std::optional<gfx::Color> Driver::textColor(const ui::View& view)
{
    // Checked in order label, button, text input; any other view has no text colour and gives
    // nullopt.
    if (const auto* label = dynamic_cast<const ui::Label*>(&view))
        return label->textColor();
    if (const auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitleColor();
    if (const auto* input = dynamic_cast<const ui::TextInput*>(&view))
        return input->textColor();
    return std::nullopt;
}

gfx::Rect Driver::frameInWindow(const ui::View& view)
{
    return view.convertToWindow(view.bounds());
}

bool Driver::isEnabled(const ui::View& view)
{
    // Controls answer with their enabled flag; any other view answers with whether it takes
    // touches.
    if (const auto* control = dynamic_cast<const ui::Control*>(&view))
        return control->isEnabled();
    return view.isUserInteractionEnabled();
}

Outcome Driver::tap(const std::string& text)
{
    if (Outcome ready = withWindow("tap"); !ready)
        return ready;
    ui::View* view = viewWithText(text);
    if (!view)
        return Outcome::failure("tap: no visible view shows '" + text + "'");
    return tap(*view);
}

Outcome Driver::tapNamed(const std::string& name)
{
    if (Outcome ready = withWindow("tap"); !ready)
        return ready;
    ui::View* view = viewNamed(name);
    if (!view)
        return Outcome::failure("tap: no view is named '" + name + "'");
    return tap(*view);
}

Outcome Driver::tap(ui::View& view)
{
    if (Outcome ready = withWindow("tap"); !ready)
        return ready;
    // The tap goes to the middle of the visible part, not the whole frame, so a view half clipped
    // by its scroll view is still hit where it shows.
    std::optional<gfx::Rect> shown = visibleRect(*window(), view);
    if (!shown)
        return Outcome::failure("tap: " + describe(view) + " is not visible");
    return tapAt(shown->center());
}

Outcome Driver::tapAt(gfx::Point point)
{
    if (Outcome ready = withWindow("tap"); !ready)
        return ready;
    // Held for the length of the tap: a handler may replace the window's contents.
    std::shared_ptr<ui::View> key = window()->shared_from_this();
    // The point is in window coordinates; one outside the bounds fails before any event is sent.
    if (!key->bounds().contains(point))
        return Outcome::failure("tap: the point lies outside the window");
    // Hit-testing decides which view receives the touch, so a view covered at that point does not
    // get it.
    ui::DriverAccess::tap(*window(), point);
    drain();
    return Outcome::success();
}

Outcome Driver::focus(ui::TextInput& input)
{
    if (input.isFirstResponder())
        return Outcome::success();
    if (Outcome tapped = tap(input); !tapped)
        return tapped;
    // A tap can land on something covering the input, so the focus is checked again after it.
    if (!input.isFirstResponder())
        return Outcome::failure(describe(input) + " did not take the focus when tapped");
    return Outcome::success();
}

Outcome Driver::type(ui::TextInput& input, const std::string& text)
{
    std::shared_ptr<ui::View> keep = input.shared_from_this();
    if (Outcome focused = focus(input); !focused)
        return focused;
    // keystrokes() splits the text into keys, and each goes to whichever input holds the focus at
    // that moment. Draining after every key lets a delegate's reaction happen before the next one
    // arrives.
    for (const std::string& key : keystrokes(text)) {
        typeIntoFocusedInput(key);
        drain();
    }
    return Outcome::success();
}

Outcome Driver::paste(ui::TextInput& input, const std::string& text)
{
    std::shared_ptr<ui::View> keep = input.shared_from_this();
    if (Outcome focused = focus(input); !focused)
        return focused;
    input.paste(text);
    drain();
    return Outcome::success();
}

Outcome Driver::deleteBackward(ui::TextInput& input)
{
    std::shared_ptr<ui::View> keep = input.shared_from_this();
    if (Outcome focused = focus(input); !focused)
        return focused;
    deleteInFocusedInput();
    drain();
    return Outcome::success();
}

Outcome Driver::clear(ui::TextInput& input)
{
    // Only a text field has a clear button, so anything else fails before it is tapped.
    auto* field = dynamic_cast<ui::TextField*>(&input);
    if (!field)
        return Outcome::failure("clear: " + describe(input) + " is not a text field");
    std::shared_ptr<ui::View> keep = input.shared_from_this();
    if (Outcome focused = focus(input); !focused)
        return focused;
    // Visibility is checked after focusing, because the button need only show once the field has
    // the focus.
    if (!field->isClearButtonVisible())
        return Outcome::failure("clear: " + describe(input) + " shows no clear button");
    field->clear();
    drain();
    return Outcome::success();
}

Outcome Driver::pressReturn(ui::TextInput& input)
{
    std::shared_ptr<ui::View> keep = input.shared_from_this();
    if (Outcome focused = focus(input); !focused)
        return focused;
    returnInFocusedInput();
    drain();
    return Outcome::success();
}

ui::TextInput* Driver::inputNamed(const std::string& name) const
{
    return viewNamed<ui::TextInput>(name);
}

Outcome Driver::type(const std::string& name, const std::string& text)
{
    ui::TextInput* input = inputNamed(name);
    // The by-name overloads look up a text input by that name and otherwise fail with their own
    // step's message.
    return input ? type(*input, text) : Outcome::failure("type: no text input is named '" + name + "'");
}

Outcome Driver::paste(const std::string& name, const std::string& text)
{
    ui::TextInput* input = inputNamed(name);
    return input ? paste(*input, text) : Outcome::failure("paste: no text input is named '" + name + "'");
}

Outcome Driver::deleteBackward(const std::string& name)
{
    ui::TextInput* input = inputNamed(name);
    return input ? deleteBackward(*input) : Outcome::failure("delete: no text input is named '" + name + "'");
}

Outcome Driver::clear(const std::string& name)
{
    ui::TextInput* input = inputNamed(name);
    return input ? clear(*input) : Outcome::failure("clear: no text input is named '" + name + "'");
}

Outcome Driver::pressReturn(const std::string& name)
{
    ui::TextInput* input = inputNamed(name);
    return input ? pressReturn(*input) : Outcome::failure("return: no text input is named '" + name + "'");
}

Outcome Driver::drag(ui::ScrollView& scrollView, gfx::Point fingerMovement, double seconds)
{
    std::shared_ptr<ui::View> keep = scrollView.shared_from_this();
    if (!isVisible(scrollView))
        return Outcome::failure("drag: " + describe(scrollView) + " is not visible");
    scrollView.beginDragging();
    // beginDragging can be refused, for example by a view that does not scroll; isDragging tells
    // whether it took.
    if (!scrollView.isDragging())
        return Outcome::failure("drag: " + describe(scrollView) + " does not scroll");
    // The drag is cut into equal moves, at least one: the default 0.25 s gives lround(7.5) = 8
    // moves of one eighth of the movement each, with 0.03125 s passing after each. The loop stops
    // early if the view stops dragging.
    const int moves = std::max(1, static_cast<int>(std::lround(seconds * kMovesPerSecond)));
    for (int move = 0; move < moves && scrollView.isDragging(); ++move) {
        scrollView.dragBy({fingerMovement.x / moves, fingerMovement.y / moves});
        advance(seconds / moves);
    }
    // The finger lifts only after the last move, and the queued work is then drained.
    scrollView.endDragging();
    drain();
    return Outcome::success();
}

Outcome Driver::pullDown(ui::ScrollView& scrollView)
{
    // The finger moves by the current offset minus the target, because the content moves against
    // it. With a minimum y of 0 and an offset y of 100, the finger moves down by 100 + kHeight +
    // 10.
    const double pastTop = scrollView.minimumContentOffset().y - ui::RefreshHeader::kHeight - kPullMargin;
    return drag(scrollView, {0, scrollView.contentOffset().y - pastTop});
}

Outcome Driver::pullUp(ui::ScrollView& scrollView)
{
    // Here the target lies beyond the maximum, so the movement comes out negative and the finger
    // moves up.
    const double pastBottom = scrollView.maximumContentOffset().y + ui::RefreshFooter::kHeight + kPullMargin;
    return drag(scrollView, {0, scrollView.contentOffset().y - pastBottom});
}

Outcome Driver::scrollTo(ui::ScrollView& scrollView, gfx::Point offset)
{
    gfx::Point release = offset;
    // For each axis the release point is pulled back toward the start by at most 10. Going from x
    // 320 to 640 releases at 630; a move of 10 or less releases at the start itself, so no
    // movement is dragged.
    if (scrollView.isPagingEnabled()) {
        const gfx::Point from = scrollView.contentOffset();
        release.x -= std::clamp(offset.x - from.x, -kPagingShortfall, kPagingShortfall);
        release.y -= std::clamp(offset.y - from.y, -kPagingShortfall, kPagingShortfall);
    }
    // Read again here, as the start point for the movement that is actually dragged.
    const gfx::Point from = scrollView.contentOffset();
    if (Outcome dragged = drag(scrollView, {from.x - release.x, from.y - release.y}); !dragged)
        return dragged;
    // Brings the glide after the release to rest at once, so the offset is final when the step
    // returns.
    ui::DriverAccess::finishDecelerating(scrollView);
    drain();
    return Outcome::success();
}

Outcome Driver::swipeToDelete(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    std::shared_ptr<ui::View> keep = tableView.shared_from_this();
    // Names the row for messages, for example "0/3" for section 0, row 3.
    const std::string row = std::to_string(indexPath.section) + "/" + std::to_string(indexPath.row);
    if (!isVisible(tableView))
        return Outcome::failure("swipe-delete: " + describe(tableView) + " is not visible");
    if (!ui::DriverAccess::swipeToDeleteRow(tableView, indexPath))
        return Outcome::failure("swipe-delete: row " + row + " of " + describe(tableView) + " cannot be deleted");
    // Drained so that the delete button the swipe revealed is in place before the cell is asked
    // for it.
    drain();
    ui::TableViewCell* cell = tableView.cellForRowAtIndexPath(indexPath);
    ui::Button* button = cell ? ui::DriverAccess::deleteConfirmationButton(*cell) : nullptr;
    if (!button)
        return Outcome::failure("swipe-delete: row " + row + " shows no delete button");
    // The button is tapped like any other view, so hit-testing must reach it.
    return tap(*button);
}

Outcome Driver::selectPickerRow(ui::PickerView& picker, long row, long component)
{
    std::shared_ptr<ui::View> keep = picker.shared_from_this();
    if (!isVisible(picker))
        return Outcome::failure("picker: " + describe(picker) + " is not visible");
    // The component is checked first; because || short-circuits, numberOfRowsInComponent is never
    // asked about a component out of range.
    if (component < 0 || component >= picker.numberOfComponents() || row < 0
        || row >= picker.numberOfRowsInComponent(component))
        return Outcome::failure("picker: " + describe(picker) + " has no row " + std::to_string(row) + " in component "
                                + std::to_string(component));
    ui::DriverAccess::selectRowByUser(picker, row, component);
    drain();
    return Outcome::success();
}

ui::ImagePickerController* Driver::imagePicker() const
{
    ui::Window* key = window();
    // Only an image picker that is the top screen counts; otherwise nullptr.
    return key ? dynamic_cast<ui::ImagePickerController*>(topScreen(*key)) : nullptr;
}

Outcome Driver::pickImage(size_t index)
{
    ui::ImagePickerController* picker = imagePicker();
    if (!picker)
        return Outcome::failure("pick-image: no image picker is on screen");
    std::shared_ptr<ui::ViewController> keep = picker->shared_from_this();
    // A refused index is reported together with how many pictures the picker offers.
    if (!picker->pickPicture(index))
        return Outcome::failure("pick-image: there is no picture " + std::to_string(index) + " (the picker offers "
                                + std::to_string(picker->pictureCount()) + ")");
    drain();
    return Outcome::success();
}

Outcome Driver::cancelImagePicker()
{
    ui::ImagePickerController* picker = imagePicker();
    if (!picker)
        return Outcome::failure("cancel-image: no image picker is on screen");
    std::shared_ptr<ui::ViewController> keep = picker->shared_from_this();
    picker->cancel();
    drain();
    return Outcome::success();
}

Outcome Driver::backSwipe()
{
    if (Outcome ready = withWindow("back-swipe"); !ready)
        return ready;
    // The navigation controller is looked up from the top screen, and the step fails when there is
    // none.
    ui::NavigationController* navigation = visibleNavigationController(topScreen(*window()));
    if (!navigation)
        return Outcome::failure("back-swipe: the screen on top has no navigation controller");
    std::shared_ptr<ui::ViewController> keep = navigation->shared_from_this();
    if (!navigation->performBackSwipe())
        return Outcome::failure("back-swipe: refused (switched off, or at the first screen)");
    drain();
    return Outcome::success();
}

Outcome Driver::push(std::shared_ptr<ui::ViewController> screen)
{
    if (Outcome ready = withWindow("push"); !ready)
        return ready;
    if (!screen)
        return Outcome::failure("push: no screen to push");
    ui::NavigationController* navigation = visibleNavigationController(topScreen(*window()));
    if (!navigation)
        return Outcome::failure("push: the screen on top has no navigation controller");
    navigation->push(std::move(screen), true);
    drain();
    return Outcome::success();
}

std::optional<AlertInfo> Driver::currentAlert() const
{
    const ui::AlertController* alert = ui::AlertController::visibleAlert();
    if (!alert)
        return std::nullopt;
    // The title and message stay optional as the alert gives them; the button titles follow the
    // order of its actions.
    AlertInfo info{alert->alertTitle(), alert->message(), {}, alert->preferredStyle() == ui::AlertStyle::ActionSheet};
    for (const ui::AlertAction& action : alert->actions())
        info.buttonTitles.push_back(action.title);
    return info;
}

Outcome Driver::pressAlertButton(const std::string& title)
{
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    if (!alert)
        return Outcome::failure("alert-press: no alert is on screen");
    // The alert's own button with that title is tapped, so its handler runs only after the closing
    // animation, as the header describes.
    ui::View* button = alert->view()->findView([&title](const ui::View& view) {
        const auto* candidate = dynamic_cast<const ui::Button*>(&view);
        return candidate && candidate->currentTitle() == title;
    });
    if (!button) {
        std::string titles;
        for (const ui::AlertAction& action : alert->actions())
            titles += (titles.empty() ? "'" : ", '") + action.title + "'";
        return Outcome::failure("alert-press: the alert has no button '" + title + "' (it has " + titles + ")");
    }
    return tap(*button);
}

void Driver::advance(double seconds)
{
    // Under the virtual clock, time jumps forward by exactly that much. Under any other clock the
    // run loop turns in real time, and the predicate never ends it early.
    if (auto* clock = dynamic_cast<fnd::VirtualClock*>(&fnd::Clock::current())) {
        clock->advance(seconds);
        return;
    }
    fnd::RunLoop::main().runUntil([] { return false; }, seconds);
}

void Driver::drain()
{
    fnd::RunLoop::main().drain();
}

bool Driver::hasRequestsInFlight()
{
    // Counts only form requests in flight in the HTTP transport.
    return net::HttpTransport::formsInFlight() > 0;
}

bool Driver::awaitRequests(double seconds)
{
    // runUntil returns whether the predicate held, so false means requests were still out after
    // `seconds`.
    return fnd::RunLoop::main().runUntil([] { return !hasRequestsInFlight(); }, seconds);
}

std::string Driver::screenText() const
{
    ui::Window* key = window();
    return key ? host::screenText(*key) : std::string();
}

std::string Driver::viewListing() const
{
    ui::Window* key = window();
    return key ? host::viewListing(*key) : std::string();
}

std::string Driver::screenshotPNG() const
{
    ui::Window* key = window();
    // Without a key window the result is an empty string and nothing is drawn.
    return key ? renderFrame().encodePNG() : std::string();
}

Outcome Driver::drawFrame() const
{
    if (Outcome ready = withWindow("frame"); !ready)
        return ready;
    renderFrame();
    return Outcome::success();
}

Outcome Driver::writeScreenshot(const std::string& path) const
{
    if (Outcome ready = withWindow("screenshot"); !ready)
        return ready;
    // A failed write is reported with its path.
    if (!renderFrame().writePNG(path))
        return Outcome::failure("screenshot: could not write " + path);
    return Outcome::success();
}

} // namespace host
