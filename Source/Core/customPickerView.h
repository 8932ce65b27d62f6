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

// A choice overlay with two wheels that both list every item of `array`, and a
// bar above them with "取消" and "确定". Turning a wheel chooses nothing, so
// "确定" hands the block an empty text. The caller's view owns it once added.
class customPickerView : public ui::View,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate {
public:
    using Block = std::function<void(const std::string& chosen)>;

    static std::shared_ptr<customPickerView> create(const gfx::Rect& frame);

    // Made on first use.
    std::shared_ptr<ui::PickerView> pickView();
    std::shared_ptr<ui::View> bgView();
    std::shared_ptr<ui::Button> cancel();
    std::shared_ptr<ui::Button> determine();

    const std::vector<std::string>& array() const { return m_array; }
    void setArray(std::vector<std::string> array);
    void setBlock(Block block) { m_block = std::move(block); }

    // ui::PickerViewDataSource
    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long numberOfRowsInComponent(ui::PickerView& pickerView, long component) override;

    // ui::PickerViewDelegate
    std::string titleForRow(ui::PickerView& pickerView, long row, long component) override;

    std::string string1;
    std::string string2;

protected:
    explicit customPickerView(const gfx::Rect& frame) : ui::View(frame) {}

private:
    void cancelBtn(ui::Button& sender);
    void determineBtn(ui::Button& sender);

    std::shared_ptr<ui::PickerView> m_pickView;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::Button> m_cancel;
    std::shared_ptr<ui::Button> m_determine;
    std::vector<std::string> m_array;
    Block m_block;
};
