#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "UI/PickerView.h"
#include "UI/View.h"

namespace ui {
class Button;
}

// The city choice overlay: a translucent white veil over the caller's view,
// a one-column wheel at the bottom of the screen and a bar above it with
// "取消", the title "选择城市" and "确定". The caller adds it as the topmost
// subview of its view, which then owns it; while there it takes every touch on
// that view. Positions come from the main screen's size, not from its frame.
class ClityListDatePick : public ui::View,
                          public ui::PickerViewDataSource,
                          public ui::PickerViewDelegate {
public:
    using Block = std::function<void(const std::string& chosen)>;

    // Builds the wheel and the bar at once; the items and the block come later.
    static std::shared_ptr<ClityListDatePick> create(const gfx::Rect& frame);

    // The items, in the order shown; the first becomes the chosen one.
    const std::vector<std::string>& dataArr() const { return m_dataArr; }
    void setDataArr(std::vector<std::string> dataArr);
    // Called with the chosen item on "确定"; may be left empty.
    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }

    // Made on first use.
    std::shared_ptr<ui::PickerView> pickView();
    std::shared_ptr<ui::View> bgView();
    std::shared_ptr<ui::Button> cancel();
    std::shared_ptr<ui::Button> determine();

    // Removes the overlay without a result.
    void cancelBtn(ui::Button& sender);
    // Hands the chosen item to the block and removes the overlay. With no
    // items there is nothing to hand over, so it acts as "取消".
    void determineBtn(ui::Button& sender);

    // ui::PickerViewDataSource
    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long numberOfRowsInComponent(ui::PickerView& pickerView, long component) override;

    // ui::PickerViewDelegate
    std::string titleForRow(ui::PickerView& pickerView, long row, long component) override;
    void didSelectRow(ui::PickerView& pickerView, long row, long component) override;

    // The item currently chosen.
    std::string string1;
    std::string string2;
    std::shared_ptr<ui::View> effectview;

protected:
    explicit ClityListDatePick(const gfx::Rect& frame);

private:
    std::shared_ptr<ui::PickerView> m_pickView;
    std::vector<std::string> m_dataArr;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::Button> m_cancel;
    std::shared_ptr<ui::Button> m_determine;
    Block m_block;
};
