/*
 * Maps the Esc key to the first close action that applies, tried in a fixed order: a visible
 * alert's cancel action, the image picker, a picker sheet's 取消 button, the topmost dismissible
 * view, then the navigation back control. Each helper scans the window's visible views or its
 * screen stack and returns a view or nullptr. pressEscape then taps or dismisses that view through
 * the Driver. The whole press runs inside a ui::UserInput::Scope, so the screen handles it as a
 * person's input.
 */
#include "Host/EscapeKey.h"

#include <string>

#include "Host/Driver.h"
#include "Host/TopScreen.h"
#include "Host/VisibleViews.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/Dismissible.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/PickerView.h"
#include "UI/UserInput.h"
#include "UI/Window.h"

namespace host {

namespace {

// The platform's cancel text, on picker sheets.
constexpr const char* kCancelTitle = "取消";

// The visible "取消" button of the sheet around the topmost visible picker wheel.
ui::View* pickerSheetCancel(ui::Window& window)
{
    ui::View* wheel = nullptr;
    const std::vector<VisibleView> shown = visibleViews(window);
    // The last picker in visibleViews' order wins, so with two wheels shown the later one is used.
    for (const VisibleView& visible : shown)
        if (dynamic_cast<ui::PickerView*>(visible.view))
            wheel = visible.view;
    // Walks outward from the wheel's parent but stops short of the window, so the innermost
    // ancestor holding a visible 取消 counts as the sheet, and a 取消 elsewhere on screen is never
    // taken.
    for (ui::View* sheet = wheel ? wheel->superview() : nullptr; sheet && sheet != &window; sheet = sheet->superview()) {
        for (const VisibleView& visible : shown) {
            const auto* button = dynamic_cast<const ui::Button*>(visible.view);
            if (button && button->currentTitle() == kCancelTitle && visible.view->isDescendantOf(*sheet))
                return visible.view;
        }
    }
    return nullptr;
}

// The topmost view on screen that is dismissible now (an open panel, the edit menu).
ui::View* topDismissible(ui::Window& window)
{
    const std::vector<VisibleView> shown = visibleViews(window);
    // Searches from the end of the list back, the same order pickerSheetCancel relies on when it
    // keeps the last wheel.
    for (auto visible = shown.rbegin(); visible != shown.rend(); ++visible) {
        const auto* dismissible = dynamic_cast<const ui::Dismissible*>(visible->view);
        // A Dismissible that is not dismissible now is passed over, and the search goes on beneath
        // it.
        if (dismissible && dismissible->isDismissible())
            return visible->view;
    }
    return nullptr;
}

ui::View* backControl(ui::Window& window)
{
    ui::NavigationController* navigation = visibleNavigationController(topScreen(window));
    // Either case leaves pressEscape with its final failure.
    if (!navigation || navigation->isNavigationBarHidden())
        return nullptr;
    return navigation->navigationBar().backControl();
}

} // namespace

Outcome pressEscape(Driver& driver)
{
    ui::UserInput::Scope input;
    ui::Window* window = driver.window();
    if (!window)
        return Outcome::failure("Esc: the application has no key window");
    if (const ui::AlertController* alert = ui::AlertController::visibleAlert()) {
        const ui::AlertAction* cancel = alert->cancelAction();
        if (!cancel)
            return Outcome::failure("Esc: the alert on screen has no cancel button");
        // A copy: pressing closes the alert, and its actions go with it.
        const std::string title = cancel->title;
        return driver.pressAlertButton(title);
    }
    // Checked before picker sheets, so an open image picker takes the key even when a wheel also
    // shows.
    if (driver.imagePicker())
        return driver.cancelImagePicker();
    if (ui::View* cancel = pickerSheetCancel(*window))
        return driver.tap(*cancel);
    if (ui::View* overlay = topDismissible(*window)) {
        // Held: closing may take the view off its superview.
        std::shared_ptr<ui::View> held = overlay->shared_from_this();
        dynamic_cast<ui::Dismissible&>(*held).dismiss();
        // Runs pending main-loop work, so the dismissal's effects are done before success is
        // reported.
        driver.drain();
        return Outcome::success();
    }
    // A back control that exists but is not visible does not count.
    if (ui::View* back = backControl(*window); back && driver.isVisible(*back))
        return driver.tap(*back);
    return Outcome::failure("Esc: the screen on top shows no back control");
}

} // namespace host
