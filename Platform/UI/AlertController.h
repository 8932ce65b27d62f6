#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "UI/ViewController.h"

// An alert (a box in the middle of the screen) or an action sheet (buttons at
// the bottom), presented over whatever is presented. Pressing a button closes
// it and then runs the button's handler.
//
// One alert shows at a time: an alert asked for while another is up waits in
// a queue and shows, in the order asked, once the one before has closed. An
// alert whose screen has gone by then is dropped. (The platform refuses the
// second presentation outright and the message is lost; we keep it.) An alert
// that shows ends editing, so the keyboard never covers its buttons.
namespace ui {

enum class AlertStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void(const AlertAction&)> handler;
};

class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> create(std::optional<std::string> title, std::optional<std::string> message,
                                                   AlertStyle style = AlertStyle::Alert);

    const std::optional<std::string>& alertTitle() const { return m_alertTitle; }
    const std::optional<std::string>& message() const { return m_message; }
    AlertStyle preferredStyle() const { return m_style; }
    // Buttons in the order added (a sheet puts its cancel button last, apart).
    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }
    // The button that closes it choosing nothing, which the desktop's Esc
    // presses: the cancel-style one, else one titled "取消", else the only
    // button of an alert that has one (a notice, read and closed with
    // "确定"). nullptr when there is none of these.
    const AlertAction* cancelAction() const;

    // Presses a button of the alert on screen: the alert closes, then the
    // handler runs. A second press while it closes does nothing. False for no
    // such button or an alert not on screen.
    bool pressAction(size_t index);
    bool pressAction(const std::string& title);

    // The alert on screen now, or nullptr; and how many wait behind it.
    static AlertController* visibleAlert();
    static size_t queuedAlertCount();
    // Drops the alerts waiting behind the one on screen (and what their
    // handlers hold), for when the whole interface is torn down.
    static void discardQueuedAlerts();

protected:
    AlertController(std::optional<std::string> title, std::optional<std::string> message, AlertStyle style);
    void loadView() override;
    bool deferPresentation(ViewController& presenter, bool animated, std::function<void()>& completion) override;

private:
    std::optional<std::string> m_alertTitle;
    std::optional<std::string> m_message;
    AlertStyle m_style;
    std::vector<AlertAction> m_actions;
    bool m_pressed = false;
};

} // namespace ui
