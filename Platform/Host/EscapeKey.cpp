#include "Host/EscapeKey.h"

#include <string>

#include "Host/Driver.h"
#include "Host/TopScreen.h"
#include "Host/VisibleViews.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/PickerView.h"
#include "UI/UserInput.h"
#include "UI/Window.h"

namespace host {

namespace {

// The platform's cancel text, on sheets whose buttons carry no style.
constexpr const char* kCancelTitle = "取消";

const ui::AlertAction* cancelAction(const ui::AlertController& alert)
{
    for (const ui::AlertAction& action : alert.actions())
        if (action.style == ui::AlertActionStyle::Cancel)
            return &action;
    for (const ui::AlertAction& action : alert.actions())
        if (action.title == kCancelTitle)
            return &action;
    return nullptr;
}

// The visible "取消" button of the sheet around the topmost visible picker wheel.
ui::View* pickerSheetCancel(ui::Window& window)
{
    ui::View* wheel = nullptr;
    const std::vector<VisibleView> shown = visibleViews(window);
    for (const VisibleView& visible : shown)
        if (dynamic_cast<ui::PickerView*>(visible.view))
            wheel = visible.view;
    for (ui::View* sheet = wheel ? wheel->superview() : nullptr; sheet && sheet != &window; sheet = sheet->superview()) {
        for (const VisibleView& visible : shown) {
            const auto* button = dynamic_cast<const ui::Button*>(visible.view);
            if (button && button->currentTitle() == kCancelTitle && visible.view->isDescendantOf(*sheet))
                return visible.view;
        }
    }
    return nullptr;
}

ui::View* backControl(ui::Window& window)
{
    ui::NavigationController* navigation = visibleNavigationController(topScreen(window));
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
        const ui::AlertAction* cancel = cancelAction(*alert);
        if (!cancel)
            return Outcome::failure("Esc: the alert on screen has no cancel button");
        // A copy: pressing closes the alert, and its actions go with it.
        const std::string title = cancel->title;
        return driver.pressAlertButton(title);
    }
    if (driver.imagePicker())
        return driver.cancelImagePicker();
    if (ui::View* cancel = pickerSheetCancel(*window))
        return driver.tap(*cancel);
    if (ui::View* back = backControl(*window); back && driver.isVisible(*back))
        return driver.tap(*back);
    return Outcome::failure("Esc: the screen on top shows no back control");
}

} // namespace host
