#include "UI/PickerView.h"

#include <algorithm>
#include <cmath>
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"

namespace ui {

namespace {

// Rows drawn above and below the band.
constexpr long kRowsAround = 3;
constexpr gfx::Color kSelectedColor = gfx::Color::black();
constexpr gfx::Color kOtherColor = gfx::Color::rgb(160, 160, 160);
constexpr gfx::Color kBandLineColor = gfx::Color::rgb(210, 210, 210);

} // namespace

std::shared_ptr<PickerView> PickerView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<PickerView>(new PickerView(frame));
}

PickerView::PickerView(const gfx::Rect& frame) : View(frame)
{
    setClipsToBounds(true);
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsLoad = true;
    setNeedsDisplay();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    setNeedsDisplay();
}

void PickerView::reloadAllComponents()
{
    m_needsLoad = true;
    loadIfNeeded();
    setNeedsDisplay();
}

void PickerView::loadIfNeeded()
{
    if (!m_needsLoad)
        return;
    m_needsLoad = false;
    std::shared_ptr<PickerViewDataSource> dataSource = m_dataSource.lock();
    long components = dataSource ? std::max(0L, dataSource->numberOfComponentsInPickerView(*this)) : 0;
    m_rowCounts.assign(static_cast<size_t>(components), 0);
    m_selected.resize(static_cast<size_t>(components), 0);
    for (long component = 0; component < components; ++component) {
        long rows = std::max(0L, dataSource->numberOfRowsInComponent(*this, component));
        m_rowCounts[static_cast<size_t>(component)] = rows;
        long& selected = m_selected[static_cast<size_t>(component)];
        if (selected < 0 || selected >= rows)
            selected = rows > 0 ? 0 : -1;
    }
}

long PickerView::numberOfComponents()
{
    loadIfNeeded();
    return static_cast<long>(m_rowCounts.size());
}

long PickerView::numberOfRowsInComponent(long component)
{
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return m_rowCounts[static_cast<size_t>(component)];
}

long PickerView::selectedRowInComponent(long component)
{
    if (component < 0 || component >= numberOfComponents())
        return -1;
    return m_selected[static_cast<size_t>(component)];
}

void PickerView::selectRow(long row, long component, bool)
{
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        fnd::logf("PickerView: no row %ld in component %ld", row, component);
        return;
    }
    m_selected[static_cast<size_t>(component)] = row;
    setNeedsDisplay();
}

void PickerView::selectRowByUser(long row, long component)
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    std::shared_ptr<View> protect = shared_from_this();
    selectRow(row, component);
    if (std::shared_ptr<PickerViewDelegate> delegate = m_delegate.lock())
        delegate->didSelectRow(*this, row, component);
}

std::string PickerView::titleForRow(long row, long component)
{
    std::shared_ptr<PickerViewDelegate> delegate = m_delegate.lock();
    return delegate ? delegate->titleForRow(*this, row, component) : std::string();
}

void PickerView::touchesEnded(const Touch& touch)
{
    long components = numberOfComponents();
    gfx::Size size = bounds().size;
    if (components == 0 || size.width <= 0)
        return;
    gfx::Point point = touch.locationIn(*this);
    long component = std::clamp(static_cast<long>(point.x / (size.width / static_cast<double>(components))), 0L, components - 1);
    double rowsFromMiddle = std::round((point.y - size.height / 2) / kRowHeight);
    selectRowByUser(selectedRowInComponent(component) + static_cast<long>(rowsFromMiddle), component);
}

void PickerView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    long components = numberOfComponents();
    double bandTop = rect.height() / 2 - kRowHeight / 2;
    canvas.drawLine({rect.x(), rect.y() + bandTop}, {rect.maxX(), rect.y() + bandTop}, kBandLineColor, 0.5);
    canvas.drawLine({rect.x(), rect.y() + bandTop + kRowHeight}, {rect.maxX(), rect.y() + bandTop + kRowHeight},
                    kBandLineColor, 0.5);
    if (components == 0)
        return;
    double columnWidth = rect.width() / static_cast<double>(components);
    gfx::TextStyle style{gfx::Font::system(20), gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation, 1};
    for (long component = 0; component < components; ++component) {
        long selected = selectedRowInComponent(component);
        for (long offset = -kRowsAround; offset <= kRowsAround; ++offset) {
            long row = selected + offset;
            if (selected < 0 || row < 0 || row >= numberOfRowsInComponent(component))
                continue;
            std::string title = titleForRow(row, component);
            double top = bandTop + static_cast<double>(offset) * kRowHeight;
            double textHeight = gfx::measure(title, style, columnWidth).size.height;
            gfx::Rect line{rect.x() + columnWidth * static_cast<double>(component), rect.y() + top + (kRowHeight - textHeight) / 2,
                           columnWidth, textHeight};
            canvas.drawText(title, line, style, offset == 0 ? kSelectedColor : kOtherColor);
        }
    }
}

} // namespace ui
