#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/PickerView.h"
#include "UI/View.h"

namespace ui {
class Button;
}

// What the application's choice overlays share: a wheel along the overlay's
// bottom and, above it, a bar with "取消" and "确定". Both buttons remove the
// overlay; "确定" first hands the chosen text to the block. The caller gives
// the overlay the bounds of the view it adds it to, so the sheet sits on that
// view's bottom edge whether or not the view starts below a navigation bar.
// Subclasses give the look, the wheel's items and what "确定" hands over; the
// caller's view owns the overlay once added.
class PickerSheet : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    using Block = std::function<void(const std::string& chosen)>;

    static constexpr double kWheelHeight = 220;
    static constexpr double kBarHeight = 40;
    // The wheel and the bar together: what the sheet covers of its view's bottom.
    static constexpr double kHeight = kWheelHeight + kBarHeight;

    // How one overlay looks.
    struct Look {
        gfx::Color wheelBackground;
        gfx::Color barBackground;
        double barCornerRadius = 0;
        gfx::Color buttonTitleColor;
        std::optional<double> buttonFontSize[2]; // cancel, confirm; none: the button's default
        double cancelX = 10;
        double confirmRightInset = 50; // the confirm button's x is the screen width less this
        std::optional<std::string> title;
        gfx::Color titleColor;
    };

    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }

    // Made on first use.
    std::shared_ptr<ui::PickerView> pickView();
    std::shared_ptr<ui::View> bgView();
    std::shared_ptr<ui::Button> cancel();
    std::shared_ptr<ui::Button> determine();

    // Removes the overlay without a result.
    void cancelBtn(ui::Button& sender);
    // Hands the chosen text to the block, if there is one to hand over, and
    // removes the overlay.
    void determineBtn(ui::Button& sender);

protected:
    PickerSheet(const gfx::Rect& frame, Look look);
    // Adds the wheel and the bar; subclasses call it from their factory.
    void build();
    void layoutSubviews() override;
    // The text "确定" hands over, or nothing (then it acts as "取消").
    virtual std::optional<std::string> chosenText() const = 0;

private:
    gfx::Rect wheelFrame() const;
    gfx::Rect barFrame() const;
    gfx::Rect confirmFrame() const;
    gfx::Rect titleFrame() const;

    Look m_look;
    std::shared_ptr<ui::PickerView> m_pickView;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::Button> m_cancel;
    std::shared_ptr<ui::Button> m_determine;
    std::shared_ptr<ui::View> m_title;
    Block m_block;
};
