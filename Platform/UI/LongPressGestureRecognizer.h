#pragma once
#include <functional>
#include <memory>
#include "UI/GestureRecognizer.h"

namespace fnd {
class Timer;
}

// Recognises a finger held still for minimumPressDuration (0.5 s on the run
// loop's clock): the action runs with Began then, with Changed as the finger
// moves, and with Ended when it lifts. A finger that wanders more than 10
// points before then is a drag, and the press fails. (Over a scroll view the
// window host's pointer takes a drag for the scroll view sooner, at 8 points.)
namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create(std::function<void(LongPressGestureRecognizer&)> action);
    // The method takes this recogniser's class or a base of it.
    template <typename Target, typename Argument>
        requires std::derived_from<LongPressGestureRecognizer, Argument>
    static std::shared_ptr<LongPressGestureRecognizer> create(std::weak_ptr<Target> target,
                                                              void (Target::*method)(Argument&))
    {
        return std::shared_ptr<LongPressGestureRecognizer>(
            new LongPressGestureRecognizer(TargetAction<GestureRecognizer>(std::move(target), method)));
    }
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumPressDuration = seconds; }

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch, bool claimed) override;
    void cancelled(const Touch& touch) override;

private:
    explicit LongPressGestureRecognizer(TargetAction<GestureRecognizer> action) : GestureRecognizer(std::move(action)) {}
    void stopTimer();

    double m_minimumPressDuration = 0.5;
    std::shared_ptr<fnd::Timer> m_timer;
};

} // namespace ui
