#pragma once
#include <functional>
#include <memory>
#include "UI/GestureRecognizer.h"

// Recognises one tap: a finger that goes down and comes up without moving far.
namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create(std::function<void(TapGestureRecognizer&)> action);
    // The method takes this recogniser's class or a base of it.
    template <typename Target, typename Argument>
        requires std::derived_from<TapGestureRecognizer, Argument>
    static std::shared_ptr<TapGestureRecognizer> create(std::weak_ptr<Target> target,
                                                        void (Target::*method)(Argument&))
    {
        return std::shared_ptr<TapGestureRecognizer>(
            new TapGestureRecognizer(TargetAction<GestureRecognizer>(std::move(target), method)));
    }

protected:
    void moved(const Touch& touch) override;
    void ended(const Touch& touch, bool claimed) override;

private:
    explicit TapGestureRecognizer(TargetAction<GestureRecognizer> action) : GestureRecognizer(std::move(action)) {}
};

} // namespace ui
