/*
 * Recognises a tap: a touch that ends unclaimed within kTapSlop (10) of where it started moves the
 * recogniser to Ended. Moving further at any point, or ending claimed, sets Failed. create wraps
 * the typed callback so the base class can call it with any GestureRecognizer.
 */
#include "UI/TapGestureRecognizer.h"

namespace ui {

namespace {

// A finger that wanders further than this is dragging, not tapping.
constexpr double kTapSlop = 10;

} // namespace

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(std::function<void(TapGestureRecognizer&)> action)
{
    auto call = [action = std::move(action)](GestureRecognizer& sender) {
        if (action)
            action(static_cast<TapGestureRecognizer&>(sender));
    };
    return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer(TargetAction<GestureRecognizer>(call)));
}

void TapGestureRecognizer::moved(const Touch& touch)
{
    if (state() == GestureState::Possible && distanceMoved(touch) > kTapSlop)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::ended(const Touch& touch, bool claimed)
{
    if (state() != GestureState::Possible || claimed || distanceMoved(touch) > kTapSlop) {
        setState(GestureState::Failed);
        return;
    }
    setState(GestureState::Ended);
}

} // namespace ui
