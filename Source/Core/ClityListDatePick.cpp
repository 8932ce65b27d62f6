/*
 * Configures the city picker sheet and serves its one-column wheel from m_dataArr. string1 tracks
 * the selected name: setDataArr resets it to the first item and selects row 0, didSelectRow
 * updates it, and chosenText hands it to the sheet when "确定" is pressed.
 */
#include "Core/ClityListDatePick.h"

#include "Core/HouseLook.h"

namespace {

// The sheet's colours, button fonts, button insets and title, passed to PickerSheet's constructor.
PickerSheet::Look look()
{
    PickerSheet::Look look;
    look.wheelBackground = gfx::Color::white();
    look.barBackground = HouseColors::listBackground;
    look.barCornerRadius = 1;
    look.buttonTitleColor = HouseColors::highlight;
    look.buttonFontSize[0] = 14;
    look.buttonFontSize[1] = 15;
    look.cancelX = 20;
    look.confirmRightInset = 70;
    look.title = "选择城市";
    look.titleColor = HouseColors::highlight;
    return look;
}

} // namespace

std::shared_ptr<ClityListDatePick> ClityListDatePick::create(const gfx::Rect& frame)
{
    auto overlay = std::shared_ptr<ClityListDatePick>(new ClityListDatePick(frame));
    // The wheel and the bar are built here, after construction, not in the constructor.
    overlay->build();
    return overlay;
}

ClityListDatePick::ClityListDatePick(const gfx::Rect& frame)
    : PickerSheet(frame, look())
{
    setBackgroundColor(gfx::Color::white(0.5));
}

void ClityListDatePick::setDataArr(std::vector<std::string> dataArr)
{
    m_dataArr = std::move(dataArr);
    // Kept in step with row 0, so "确定" without scrolling returns the first item.
    string1 = m_dataArr.empty() ? std::string() : m_dataArr.front();
    pickView()->reloadAllComponents();
    if (!m_dataArr.empty())
        pickView()->selectRow(0, 0);
}

std::optional<std::string> ClityListDatePick::chosenText() const
{
    if (m_dataArr.empty())
        return std::nullopt;
    return string1;
}

long ClityListDatePick::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 1;
}

long ClityListDatePick::numberOfRowsInComponent(ui::PickerView&, long)
{
    return static_cast<long>(m_dataArr.size());
}

std::string ClityListDatePick::titleForRow(ui::PickerView&, long row, long)
{
    // Out-of-range rows get an empty title instead of indexing past the list.
    return row >= 0 && row < static_cast<long>(m_dataArr.size()) ? m_dataArr[row] : std::string();
}

void ClityListDatePick::didSelectRow(ui::PickerView&, long row, long)
{
    if (row >= 0 && row < static_cast<long>(m_dataArr.size()))
        string1 = m_dataArr[row];
}
