#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Core/PickerSheet.h"

// A choice overlay with two wheels that both list every item of `array`, and a
// bar above them with "取消" and "确定". Turning a wheel chooses nothing, so
// "确定" hands the block an empty text. The caller's view owns it once added.
class customPickerView : public PickerSheet {
public:
    static std::shared_ptr<customPickerView> create(const gfx::Rect& frame);

    const std::vector<std::string>& array() const { return m_array; }
    void setArray(std::vector<std::string> array);

    // ui::PickerViewDataSource
    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long numberOfRowsInComponent(ui::PickerView& pickerView, long component) override;

    // ui::PickerViewDelegate
    std::string titleForRow(ui::PickerView& pickerView, long row, long component) override;

    std::string string1;
    std::string string2;

protected:
    explicit customPickerView(const gfx::Rect& frame);
    std::optional<std::string> chosenText() const override { return string1; }

private:
    std::vector<std::string> m_array;
};
