#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Core/PickerSheet.h"

// The city choice overlay: a translucent white veil over the caller's view,
// a one-column wheel at its bottom and a bar above it with "取消", the title
// "选择城市" and "确定". The caller makes it with its view's bounds and adds it
// as that view's topmost subview, which then owns it; while there it takes
// every touch on that view.
class ClityListDatePick : public PickerSheet {
public:
    // Builds the wheel and the bar at once; the items and the block come later.
    static std::shared_ptr<ClityListDatePick> create(const gfx::Rect& frame);

    // The items, in the order shown; the first becomes the chosen one.
    const std::vector<std::string>& dataArr() const { return m_dataArr; }
    void setDataArr(std::vector<std::string> dataArr);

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
    // With no items there is nothing to hand over, so "确定" acts as "取消".
    std::optional<std::string> chosenText() const override;

private:
    std::vector<std::string> m_dataArr;
};
