/*
 * Runs the SMS-code wait over a button. While it counts, a lazily made label covers the button and
 * the button is disabled. In screen scope, a repeating one-second timer owned here drives tick()
 * until stop(). In process scope, the shared timeSingleton counts, the screen forwards its reports
 * to show(), and takeOver() attaches a new screen to a countdown already running. stop() and
 * handOver() both end the local timer and re-enable the button; only stop() removes the label.
 */
#include "Core/CodeCountdown.h"

#include "Core/HouseLook.h"
#include "Core/timeSingleton.h"
#include "Foundation/Timer.h"
#include "Foundation/Value.h"
#include "UI/Button.h"
#include "UI/Label.h"

namespace {

// start() shows 60 itself, so the first tick shows 59.
constexpr int kFirstTickSeconds = 59;
constexpr const char* kStartText = "60s后重新获取";
constexpr const char* kGetCodeText = "获取验证码";

std::string countingText(const std::string& seconds)
{
    return seconds + "s后重新获取";
}

} // namespace

CodeCountdown::CodeCountdown(std::weak_ptr<ui::Button> button, Scope scope)
    : m_button(std::move(button))
    , m_scope(scope)
{
}

CodeCountdown::~CodeCountdown()
{
    // Invalidating here is what lets the timer's callback capture `this` without owning it.
    if (m_timer)
        m_timer->invalidate();
}

std::shared_ptr<ui::Label> CodeCountdown::label()
{
    if (m_label)
        return m_label;
    auto button = m_button.lock();
    m_label = ui::Label::create(button ? button->bounds() : gfx::Rect{});
    m_label->setCornerRadius(10);
    m_label->setClipsToBounds(true);
    m_label->setTextAlignment(gfx::TextAlignment::Center);
    m_label->setBackgroundColor(gfx::Color::white());
    m_label->setFont(gfx::Font::system(12));
    m_label->setTextColor(HouseColors::themeRed);
    return m_label;
}

bool CodeCountdown::isCounting() const
{
    if (m_scope == Scope::Process)
        return timeSingleton::shareTime().isRunning();
    return m_timer != nullptr;
}

void CodeCountdown::showCounting(const std::string& text)
{
    label()->setText(text);
    if (auto button = m_button.lock()) {
        // Added only once; repeated starts reuse the label already in place.
        if (label()->superview() != button.get())
            button->addSubview(label());
        button->setEnabled(false);
    }
}

void CodeCountdown::start(std::weak_ptr<timesingleDelegate> reportTo)
{
    showCounting(kStartText);
    if (m_scope == Scope::Process) {
        timeSingleton& countdown = timeSingleton::shareTime();
        countdown.setDelegate(std::move(reportTo));
        countdown.startTime();
        return;
    }
    // A second code while counting starts over on the one timer.
    if (m_timer)
        m_timer->invalidate();
    // Ticks show 59, 58 … 1; the tick after 1 finds 0 and calls stop(), sixty ticks after start.
    m_secondsLeft = kFirstTickSeconds;
    // The timer dies with this object (see the destructor), so it may use it directly.
    m_timer = fnd::Timer::schedule(1, true, [this](fnd::Timer&) { tick(); });
}

void CodeCountdown::tick()
{
    if (m_secondsLeft > 0) {
        label()->setText(countingText(fnd::format("%d", m_secondsLeft)));
        --m_secondsLeft;
        return;
    }
    stop();
}

void CodeCountdown::show(const std::string& seconds)
{
    label()->setText(countingText(seconds));
    // Only the exact string "0" ends the wait; any other report just updates the label.
    if (seconds == "0")
        stop();
}

void CodeCountdown::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_label)
        m_label->removeFromSuperview();
    if (auto button = m_button.lock()) {
        button->setEnabled(true);
        button->setTitle(kGetCodeText);
    }
}

void CodeCountdown::handOver()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    label()->setText(kGetCodeText);
    if (auto button = m_button.lock())
        button->setEnabled(true);
}

void CodeCountdown::takeOver(std::weak_ptr<timesingleDelegate> reportTo)
{
    timeSingleton& countdown = timeSingleton::shareTime();
    // A countdown at 0 has already sent its last report, so after taking it over no report would
    // follow to stop it.
    if (!countdown.isRunning() || countdown.number == 0)
        return;
    // The button's title is cleared; the label carries the count.
    if (auto button = m_button.lock())
        button->setTitle("");
    showCounting(countingText(fnd::format("%ld", static_cast<long>(countdown.number))));
    countdown.setDelegate(std::move(reportTo));
}
