#pragma once
#include <functional>
#include <memory>
#include "UI/View.h"

// What an alert controller shows: a dimmed screen with the alert's box in the
// middle, or an action sheet's buttons at the bottom. Its buttons are real
// buttons, so a tap finds them like any other.
namespace ui {

class AlertController;

class AlertView : public View {
public:
    // The most characters of a title or message shown; a longer one is cut
    // and ends in "…" (nobody reads more in an alert, and laying out more
    // would cost the frame that shows it).
    static constexpr long kLongestText = 2000;

    // `pressed(i)` runs when button i is tapped.
    static std::shared_ptr<AlertView> create(const AlertController& alert, std::function<void(size_t)> pressed);

protected:
    explicit AlertView(const gfx::Rect& frame);

private:
    void buildAlert(const AlertController& alert, const std::function<void(size_t)>& pressed);
    void buildSheet(const AlertController& alert, const std::function<void(size_t)>& pressed);
};

} // namespace ui
