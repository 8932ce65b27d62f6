/*
 * Keeps at most one alert on screen and holds the rest in process-wide state: a deque of waiting
 * alerts and a weak slot naming the alert last let through. deferPresentation either queues a new
 * alert or claims the slot for it. pressAction dismisses, clears the slot, runs the handler and
 * then drains the queue through showNextQueued. showNextQueued presents waiting alerts under a
 * flag that stops them queueing again. An alert counts as visible only while its view is in a
 * window, so one whose screens were let go stops blocking the queue.
 */
#include "UI/AlertController.h"

#include <deque>
#include "Foundation/Memory.h"
#include "Foundation/ProcessReset.h"
#include "UI/AlertView.h"
#include "UI/Screen.h"
#include "UI/UserInput.h"
#include "UI/View.h"

namespace ui {

namespace {

// The platform's cancel text, on sheets whose buttons carry no style.
constexpr const char* kCancelTitle = "取消";

struct QueuedAlert {
    std::weak_ptr<ViewController> presenter;
    std::shared_ptr<AlertController> alert;
    bool animated = false;
    std::function<void()> completion;
};

std::deque<QueuedAlert>& queuedAlerts()
{
    static std::deque<QueuedAlert> queue;
    // The reset hook is registered once, on the first use of the queue, so a process reset empties
    // it.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("queued alerts", [] { queue.clear(); });
    return queue;
}

std::weak_ptr<AlertController>& visibleSlot()
{
    // Weak, so the slot never keeps a closed alert alive.
    static std::weak_ptr<AlertController> slot;
    return slot;
}

// Set while the queue presents its next alert, which must not queue itself again.
bool g_presentingFromQueue = false;

void showNextQueued()
{
    // Loops until an alert is actually on screen or the queue is empty. An entry whose presenter
    // is gone, or whose presentation leaves no alert in a window, lets the next one try.
    while (!queuedAlerts().empty() && !AlertController::visibleAlert()) {
        QueuedAlert next = std::move(queuedAlerts().front());
        queuedAlerts().pop_front();
        std::shared_ptr<ViewController> presenter = next.presenter.lock();
        if (!presenter)
            continue;
        g_presentingFromQueue = true;
        presenter->present(next.alert, next.animated, std::move(next.completion));
        g_presentingFromQueue = false;
    }
}

} // namespace

std::shared_ptr<AlertController> AlertController::create(std::optional<std::string> title,
                                                         std::optional<std::string> message, AlertStyle style)
{
    // Plain new because the constructor is protected, which std::make_shared cannot reach.
    return std::shared_ptr<AlertController>(new AlertController(std::move(title), std::move(message), style));
}

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message, AlertStyle style)
    : m_alertTitle(std::move(title))
    , m_message(std::move(message))
    , m_style(style)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(AlertAction action)
{
    m_actions.push_back(std::move(action));
}

const AlertAction* AlertController::cancelAction() const
{
    // Cancel style wins, then the cancel title, then a lone button of any style. So [OK] yields
    // OK, while two Default buttons with other titles yield nullptr.
    for (const AlertAction& action : m_actions)
        if (action.style == AlertActionStyle::Cancel)
            return &action;
    for (const AlertAction& action : m_actions)
        if (action.title == kCancelTitle)
            return &action;
    return m_actions.size() == 1 ? &m_actions.front() : nullptr;
}

void AlertController::loadView()
{
    // Weak capture, so the view's callback does not keep its controller alive; the cast goes back
    // from ViewController.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    setView(AlertView::create(*this, [weakSelf](size_t index) {
        if (auto self = std::static_pointer_cast<AlertController>(weakSelf.lock()))
            self->pressAction(index);
    }));
}

AlertController* AlertController::visibleAlert()
{
    std::shared_ptr<AlertController> alert = visibleSlot().lock();
    // The slot may hold an alert whose view is not loaded or not in a window; either counts as no
    // alert on screen.
    if (!alert || !alert->isViewLoaded() || !alert->view()->window())
        return nullptr;
    return alert.get();
}

void AlertController::discardQueuedAlerts()
{
    queuedAlerts().clear();
}

size_t AlertController::queuedAlertCount()
{
    return queuedAlerts().size();
}

bool AlertController::deferPresentation(ViewController& presenter, bool animated, std::function<void()>& completion)
{
    auto self = fnd::strongRef(this);
    // When the queue itself is presenting, the alert takes the slot without queueing. Example:
    // with A on screen, asking for B queues it and queuedAlertCount is 1; pressing A shows B after
    // A's handler.
    if (!g_presentingFromQueue) {
        // An alert that left without a press (its screens were let go) no
        // longer holds the queue up.
        if (!visibleAlert())
            showNextQueued();
        if (visibleAlert()) {
            // The completion moves into the entry and is handed to present only when the queue
            // shows this alert; true means the presentation is deferred.
            queuedAlerts().push_back({presenter.weak_from_this(), self, animated, std::move(completion)});
            return true;
        }
    }
    visibleSlot() = self;
    // The keyboard goes down while an alert shows, as on the phone; it would
    // otherwise lie over the buttons of a tall alert.
    if (View* editing = View::firstResponder())
        editing->resignFirstResponder();
    return false;
}

bool AlertController::pressAction(size_t index)
{
    // m_pressed makes a second press during the closing animation return false; an alert with no
    // presenting controller is not on screen.
    if (index >= m_actions.size() || m_pressed || !presentingViewController())
        return false;
    m_pressed = true;
    auto self = fnd::strongRef(this);
    // The action is copied and self captured strongly, so both stay alive until the closing lambda
    // runs.
    AlertAction action = m_actions[index];
    // The handler runs after the closing animation, still as the press that chose it.
    dismiss(true, UserInput::continuing([self, action] {
        // Cleared before the handler, so an alert the handler presents is not queued behind this
        // one; it is cleared only if the slot still names this alert.
        if (visibleSlot().lock() == self)
            visibleSlot().reset();
        if (action.handler)
            action.handler(action);
        // Runs after the handler, whose own alert, if any, then holds the queue back.
        showNextQueued();
    }));
    return true;
}

bool AlertController::pressAction(const std::string& title)
{
    // Duplicate titles press the first match.
    for (size_t index = 0; index < m_actions.size(); ++index) {
        if (m_actions[index].title == title)
            return pressAction(index);
    }
    return false;
}

} // namespace ui
