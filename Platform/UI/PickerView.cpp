/*
 * The picker caches the data source's component and row counts and keeps one selected row per
 * component. A data-source change marks the counts stale, and the next query reloads them. A touch
 * records a Turn on one column. A drag past the slop makes that column follow the finger within
 * clamped limits. When the finger lifts, a drag settles on the nearest row, and a tap moves by the
 * tapped row's distance from the band. draw lays out each column around its selected row, shifted
 * by the current turn.
 */
#include "UI/PickerView.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"

namespace ui {

namespace {

// Rows drawn above and below the band (one more while a wheel turns).
constexpr long kRowsAround = 3;
// How far a finger moves before a touch turns the wheel rather than taps it.
constexpr double kDragSlop = 6;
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
    // Rows drawn above and below the band can reach past the bounds, so drawing is clipped to
    // them.
    setClipsToBounds(true);
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Only marks the counts stale; the data source is asked on the next query.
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
    // With no data source, or one already destroyed, there are no components; negative counts
    // become zero.
    long components = dataSource ? std::max(0L, dataSource->numberOfComponentsInPickerView(*this)) : 0;
    m_rowCounts.assign(static_cast<size_t>(components), 0);
    // resize keeps the earlier selections of components that remain, and the loop checks them
    // against the new counts; e.g. selection 7 in a component now holding 5 rows goes to 0, and a
    // component with no rows holds -1.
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
    // numberOfComponents() loads the counts first if they are stale, so this check also brings
    // them up to date.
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
    // An out-of-range component reports 0 rows, so reaching here means `component` indexes
    // m_selected.
    m_selected[static_cast<size_t>(component)] = row;
    setNeedsDisplay();
}

void PickerView::selectRowByUser(long row, long component)
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    // Keeps the view alive through the delegate callback, which may release the last other
    // reference to it.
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

long PickerView::componentAt(double x)
{
    long components = numberOfComponents();
    double width = bounds().width();
    if (components == 0 || !(width > 0))
        return 0;
    // Columns are of equal width; e.g. x = 250 in a 300-wide view with 3 components gives 250 /
    // 100 → column 2, and points outside the view clamp to the first or last column.
    return std::clamp(static_cast<long>(x / (width / static_cast<double>(components))), 0L, components - 1);
}

double PickerView::turnOffset(long component) const
{
    return m_turn && m_turn->component == component ? m_turn->offset : 0;
}

void PickerView::touchesBegan(const Touch& touch)
{
    gfx::Point point = touch.locationIn(*this);
    // A new touch replaces any earlier turn and starts undragged with offset 0.
    m_turn = Turn{componentAt(point.x), point.y};
}

void PickerView::touchesMoved(const Touch& touch)
{
    if (!m_turn)
        return;
    double moved = touch.locationIn(*this).y - m_turn->startY;
    // Until the finger passes the slop nothing moves; once dragging, the turn stays a drag even if
    // the finger comes back within the slop.
    if (!m_turn->dragging && std::fabs(moved) < kDragSlop)
        return;
    m_turn->dragging = true;
    long selected = selectedRowInComponent(m_turn->component);
    long rows = numberOfRowsInComponent(m_turn->component);
    if (selected < 0)
        return;
    // Down shows the rows above; the wheel stops with its first or last row in the band.
    double furthestUp = -static_cast<double>(rows - 1 - selected) * kRowHeight;
    double furthestDown = static_cast<double>(selected) * kRowHeight;
    m_turn->offset = std::clamp(std::isfinite(moved) ? moved : 0.0, furthestUp, furthestDown);
    setNeedsDisplay();
}

void PickerView::touchesEnded(const Touch& touch)
{
    // The turn is cleared before anything else, so every way out of this method leaves no turn
    // behind.
    std::optional<Turn> turn = std::exchange(m_turn, std::nullopt);
    if (numberOfComponents() == 0 || !(bounds().width() > 0))
        return;
    if (turn && turn->dragging) {
        setNeedsDisplay();
        // Down is positive and shows earlier rows, so the rows are subtracted: offset 80 rounds
        // 2.22 to 2, moving the selection from 5 to 3.
        long rowsTurned = std::lround(turn->offset / kRowHeight);
        selectRowByUser(selectedRowInComponent(turn->component) - rowsTurned, turn->component);
        return;
    }
    gfx::Point point = touch.locationIn(*this);
    long component = componentAt(point.x);
    // E.g. a tap 60 below the middle rounds 1.67 to 2 and selects two rows further on; a tap in
    // the band gives 0 and selects the current row again, which still tells the delegate.
    double rowsFromMiddle = std::round((point.y - bounds().height() / 2) / kRowHeight);
    selectRowByUser(selectedRowInComponent(component) + static_cast<long>(rowsFromMiddle), component);
}

void PickerView::touchesCancelled(const Touch&)
{
    // Dropping a turn redraws so the wheel goes back to its selected row; the selection stays as
    // it was.
    if (std::exchange(m_turn, std::nullopt))
        setNeedsDisplay();
}

void PickerView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    long components = numberOfComponents();
    // The band is a row-high strip centred vertically; its two lines are drawn even when there are
    // no components.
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
        double turned = turnOffset(component);
        // The row nearest the band while the wheel turns, drawn as the selected row.
        long inBand = -std::lround(turned / kRowHeight);
        // One more row on each side fills the gap that the turn's shift opens.
        long around = turned != 0 ? kRowsAround + 1 : kRowsAround;
        for (long offset = -around; offset <= around; ++offset) {
            long row = selected + offset;
            if (selected < 0 || row < 0 || row >= numberOfRowsInComponent(component))
                continue;
            std::string title = titleForRow(row, component);
            // Rows step a row height from the band and move with the turn; the text is centred
            // vertically in its row by its measured height.
            double top = bandTop + static_cast<double>(offset) * kRowHeight + turned;
            double textHeight = gfx::measure(title, style, columnWidth).size.height;
            gfx::Rect line{rect.x() + columnWidth * static_cast<double>(component), rect.y() + top + (kRowHeight - textHeight) / 2,
                           columnWidth, textHeight};
            canvas.drawText(title, line, style, offset == inBand ? kSelectedColor : kOtherColor);
        }
    }
}

} // namespace ui
