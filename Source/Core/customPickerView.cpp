/*
 * Fills a two-wheel picker sheet from one list. look() gives the shared sheet its colours and
 * button places, and create builds it. Each wheel reads its rows and titles from m_array, which
 * setArray replaces before it reloads the wheels.
 */
#include "Core/customPickerView.h"

namespace {

PickerSheet::Look look()
{
    PickerSheet::Look look;
    look.wheelBackground = gfx::Color::groupTableViewBackground();
    look.barBackground = gfx::Color::lightGray();
    look.buttonTitleColor = gfx::Color::black();
    look.cancelX = 10;
    look.confirmRightInset = 50;
    return look;
}

} // namespace

std::shared_ptr<customPickerView> customPickerView::create(const gfx::Rect& frame)
{
    auto overlay = std::shared_ptr<customPickerView>(new customPickerView(frame));
    overlay->build();
    return overlay;
}

customPickerView::customPickerView(const gfx::Rect& frame)
    : PickerSheet(frame, look())
{
}

void customPickerView::setArray(std::vector<std::string> array)
{
    m_array = std::move(array);
    pickView()->reloadAllComponents();
}

long customPickerView::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 2;
}

long customPickerView::numberOfRowsInComponent(ui::PickerView&, long)
{
    return static_cast<long>(m_array.size());
}

std::string customPickerView::titleForRow(ui::PickerView&, long row, long)
{
    // A row outside the list gets an empty title rather than reading past the end.
    return row >= 0 && row < static_cast<long>(m_array.size()) ? m_array[row] : std::string();
}
