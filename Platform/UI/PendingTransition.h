#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// The second half of a screen change (the did-appear and did-disappear calls
// and the caller's completion). It runs after the animation on the run loop's
// clock, or, without animation, on the main queue right after the current
// event, never inside the call that started the change. Starting another
// change first finishes the pending one, so the calls always come in order.
// Destroying the owner drops an unfinished change with what it holds.
namespace ui {

class PendingTransition {
public:
    // The transitions' animation time on the phone.
    static constexpr double kAnimationDuration = 0.3;

    PendingTransition();
    ~PendingTransition();
    PendingTransition(const PendingTransition&) = delete;
    PendingTransition& operator=(const PendingTransition&) = delete;

    void begin(bool animated, std::function<void()> finish);
    void finishNow();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace ui
