#pragma once
#include <memory>
#include "Core/CustomButton.h"

// A CustomButton whose picture and title sit at its left edge instead of in
// its middle (the phone and place buttons of the meeting cells).
class LeftAlignedButton : public CustomButton {
public:
    static std::shared_ptr<LeftAlignedButton> create(const gfx::Rect& frame = {});

protected:
    explicit LeftAlignedButton(const gfx::Rect& frame);
    void layoutSubviews() override;
};
