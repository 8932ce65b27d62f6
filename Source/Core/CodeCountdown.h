#pragma once
#include <memory>
#include <string>

namespace fnd {
class Timer;
}
namespace ui {
class Button;
class Label;
} // namespace ui
class timesingleDelegate;

// The SMS code button's 60-second wait on the sign-in and registration
// screens: while it counts, a label laid over the button reads
// "<n>s后重新获取" and the button is disabled. Owned by its screen; the button
// is held weakly (the view tree owns it).
//
// The two screens count differently, which is the one parameter:
//   Scope::Screen   sign-in: a timer of this object ticks once a second and
//                   stops with it; handOver() (an application screen opened)
//                   stops counting and leaves the label reading "获取验证码"
//                   over the enabled button.
//   Scope::Process  registration: the process-wide timeSingleton counts, so the
//                   wait goes on while the user leaves; a screen shown while it
//                   runs takes it over (takeOver()); its reports reach the
//                   screen, which passes them to show().
//
//   idle      start()                 counting from 60, button disabled
//   counting  tick, n > 0             label "<n>s后重新获取"
//   counting  last tick               idle: label removed, button enabled
//   counting  start()                 counting again from 60 on the one timer
//   counting  stop()                  idle
class CodeCountdown {
public:
    enum class Scope { Screen, Process };

    CodeCountdown(std::weak_ptr<ui::Button> button, Scope scope);
    ~CodeCountdown();
    CodeCountdown(const CodeCountdown&) = delete;
    CodeCountdown& operator=(const CodeCountdown&) = delete;

    // A code was sent. For Scope::Process, `reportTo` hears the shared countdown's ticks.
    void start(std::weak_ptr<timesingleDelegate> reportTo = {});
    // Scope::Process: the shared countdown reports `seconds` left ("0" ends the wait).
    void show(const std::string& seconds);
    // Back to idle: no timer, no label, the button enabled and titled "获取验证码".
    void stop();
    // Scope::Screen: counting stops; the label stays and reads "获取验证码".
    void handOver();
    // Scope::Process: a new screen takes the running shared countdown over, unless
    // it is in its last second ("0" already reported, no report follows).
    void takeOver(std::weak_ptr<timesingleDelegate> reportTo);
    bool isCounting() const;

    // The label laid over the button, made on first use.
    std::shared_ptr<ui::Label> label();

private:
    void showCounting(const std::string& text);
    void tick();

    std::weak_ptr<ui::Button> m_button;
    Scope m_scope;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<fnd::Timer> m_timer;
    // Scope::Screen: the seconds the label shows on the next tick.
    int m_secondsLeft = 0;
};
