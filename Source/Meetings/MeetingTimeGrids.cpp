/*
 * Drives two grids, a day grid and a time grid, with one object acting as both grids' data source
 * and delegate. Each callback tells the grids apart by comparing pointers with m_dayGrid. In the
 * day grid, section 0 holds the weekday headers, and section 1 holds OfferedDays::kGridCells cells
 * mapped to offered days. In the time grid, each section is one timeSlots part. The shared state
 * is m_offered, m_chosenDay, m_chosenTime and m_open. Choosing a day recomputes m_open, which may
 * clear a chosen time whose part is closed. create must be used, since attach needs weak_from_this
 * after construction.
 */
#include "Meetings/MeetingTimeGrids.h"

#include <array>
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Foundation/Memory.h"
#include "Meetings/DayMeetingCell.h"
#include "Meetings/ServiceTime.h"
#include "Meetings/timeMeetingCell.h"

namespace {

constexpr const char* kDayCellIdentifier = "zvdaymeetingcell";
constexpr const char* kTimeCellIdentifier = "zorvincollectioncellt";
// Both grids use the same row height; only the grid heights differ.
constexpr double kRowHeight = 32;
constexpr double kDayGridHeight = 160;
constexpr gfx::Color kBookable = HouseColors::text;
constexpr gfx::Color kChoosableDay = HouseColors::secondaryText;
constexpr gfx::Color kUnbookable = HouseColors::lightLine;
constexpr std::array<const char*, 7> kWeekdays = {"一", "二", "三", "四", "五", "六", "日"};

ui::CollectionViewFlowLayout gridLayout(double width)
{
    ui::CollectionViewFlowLayout layout;
    // There are seven equal columns; for example, a width of 350 gives cells 50 wide and 32 high.
    layout.itemSize = {width / 7, kRowHeight};
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    return layout;
}

void showChosen(CustomLabel& label, bool chosen, gfx::Color text)
{
    label.setBackgroundColor(chosen ? HouseColors::themeRed : gfx::Color::white());
    label.setTextColor(chosen ? gfx::Color::white() : text);
}

} // namespace

std::shared_ptr<MeetingTimeGrids> MeetingTimeGrids::create(double width, Options options)
{
    auto grids = std::shared_ptr<MeetingTimeGrids>(new MeetingTimeGrids(width, options));
    grids->attach();
    return grids;
}

MeetingTimeGrids::MeetingTimeGrids(double width, Options options)
    : m_options(options)
    , m_dayGrid(ui::CollectionView::create({0, 0, width, kDayGridHeight}, gridLayout(width)))
    , m_timeGrid(ui::CollectionView::create({0, 0, width, options.timeGridHeight}, gridLayout(width)))
    , m_open(options.partsOpenBeforeChoice ? DayParts() : DayParts::allClosed())
{
}

void MeetingTimeGrids::attach()
{
    for (const auto& grid : {m_dayGrid, m_timeGrid}) {
        grid->setBackgroundColor(gfx::Color::white());
        // The grids refer back to this object only weakly.
        grid->setDataSource(weak_from_this());
        grid->setDelegate(weak_from_this());
    }
    m_dayGrid->setName("dayCollectionView");
    m_timeGrid->setName("timeCollectionView");
    m_dayGrid->registerClass<DayMeetingCell>(kDayCellIdentifier);
    m_timeGrid->registerClass<timeMeetingCell>(kTimeCellIdentifier);
}

void MeetingTimeGrids::preselect(fnd::Date day, const std::string& time)
{
    m_chosenDay = day;
    m_chosenTime = time;
    m_dayGrid->reloadData();
    m_timeGrid->reloadData();
}

void MeetingTimeGrids::setOfferedDays(OfferedDays offered)
{
    m_offered = std::move(offered);
    // Open parts are recomputed only when a day is chosen; otherwise m_open keeps its value.
    if (m_chosenDay)
        updateOpenParts();
    m_dayGrid->reloadData();
    m_timeGrid->reloadData();
}

std::optional<size_t> MeetingTimeGrids::chosenEntryIndex() const
{
    if (!m_offered || !m_chosenDay)
        return std::nullopt;
    return m_offered->entryForDay(*m_chosenDay);
}

const meetingMd* MeetingTimeGrids::chosenEntry() const
{
    std::optional<size_t> index = chosenEntryIndex();
    // The entry pointer stays valid only as long as m_offered holds the same entries.
    return index ? &m_offered->entries()[*index] : nullptr;
}

long MeetingTimeGrids::numberOfSectionsInCollectionView(ui::CollectionView& collectionView)
{
    // The day grid has two sections, the headers and the days; the time grid has one section per
    // part.
    return &collectionView == m_dayGrid.get() ? 2 : static_cast<long>(timeSlots::parts().size());
}

long MeetingTimeGrids::numberOfItemsInSection(ui::CollectionView& collectionView, long section)
{
    if (&collectionView == m_dayGrid.get())
        return section == 0 ? static_cast<long>(kWeekdays.size()) : OfferedDays::kGridCells;
    return static_cast<long>(timeSlots::parts()[static_cast<size_t>(section)].cells.size());
}

std::shared_ptr<ui::CollectionViewCell> MeetingTimeGrids::cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                 const ui::IndexPath& indexPath)
{
    if (&collectionView == m_dayGrid.get())
        return dayCell(collectionView, indexPath);
    return timeCell(collectionView, indexPath);
}

std::shared_ptr<ui::CollectionViewCell> MeetingTimeGrids::dayCell(ui::CollectionView& grid,
                                                                  const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<DayMeetingCell>(
        grid.dequeueReusableCellWithReuseIdentifier(kDayCellIdentifier, indexPath));
    // When the dequeued cell is not a DayMeetingCell, a plain cell is returned, so no label is
    // touched.
    if (!cell)
        return ui::CollectionViewCell::create();
    CustomLabel& label = *cell->lable;
    // A reused cell may carry an earlier day's index and name, so both are cleared before every
    // use.
    cell->index.reset();
    cell->setName("");
    if (indexPath.section == 0) {
        label.setText(kWeekdays[static_cast<size_t>(indexPath.item())]);
        // Weekday headers are never shown as chosen and always use black text.
        showChosen(label, false, gfx::Color::black());
        return cell;
    }
    // Cells without an offered day, or shown before any days have arrived, stay blank.
    std::optional<size_t> day = m_offered ? m_offered->dayAtCell(indexPath.item()) : std::nullopt;
    if (!day) {
        label.setText("");
        showChosen(label, false, kChoosableDay);
        return cell;
    }
    fnd::Date date = m_offered->days()[*day];
    // The name holds the day's position in days(); for example, the fourth offered day is "day3".
    cell->setName("day" + std::to_string(*day));
    cell->index = m_offered->entryForDay(date);
    label.setText(std::to_string(serviceTime::dayOfMonth(date)));
    bool chosen = m_chosenDay && serviceTime::isSameDay(*m_chosenDay, date);
    // Closed days are still shown, greyed with kUnbookable; a chosen day shows white on theme red
    // regardless.
    showChosen(label, chosen, m_offered->isClosedDay(date) ? kUnbookable : kChoosableDay);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> MeetingTimeGrids::timeCell(ui::CollectionView& grid,
                                                                   const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<timeMeetingCell>(
        grid.dequeueReusableCellWithReuseIdentifier(kTimeCellIdentifier, indexPath));
    if (!cell)
        return ui::CollectionViewCell::create();
    CustomLabel& label = *cell->lable;
    const std::string& text = timeSlots::cellText(indexPath.section, indexPath.item());
    label.setText(text);
    label.setCornerRadius(m_options.timeCornerRadius);
    // The first cell of each part gets size 16 and the rest size 14.
    label.setTextFont(indexPath.item() == 0 ? 16 : 14);
    // Only starting times can appear chosen, and they are matched by text, so the chosen time is
    // found again in a reused cell.
    bool chosen = timeSlots::isStartingTime(indexPath.section, indexPath.item()) && m_chosenTime == text;
    // When the chosen day closes a part, every cell of that part is greyed.
    showChosen(label, chosen, m_open.isOpen(indexPath.section) ? kBookable : kUnbookable);
    return cell;
}

void MeetingTimeGrids::didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    if (&collectionView == m_dayGrid.get()) {
        // Taps on the weekday headers in section 0 are ignored.
        if (indexPath.section == 1)
            chooseDay(indexPath.item());
        return;
    }
    chooseTime(indexPath.section, indexPath.item());
}

bool MeetingTimeGrids::isChosenDayShown() const
{
    if (!m_offered || !m_chosenDay)
        return false;
    for (fnd::Date day : m_offered->days())
        if (serviceTime::isSameDay(day, *m_chosenDay))
            return true;
    return false;
}

void MeetingTimeGrids::chooseDay(long cell)
{
    std::optional<size_t> day = m_offered ? m_offered->dayAtCell(cell) : std::nullopt;
    if (!day)
        return;
    fnd::Date date = m_offered->days()[*day];
    // Tapping a closed day, or the day already chosen, changes nothing and causes no reload.
    if (m_offered->isClosedDay(date) || (m_chosenDay && serviceTime::isSameDay(*m_chosenDay, date)))
        return;
    // The chosen time is dropped only when the previous day is among the offered days; a
    // preselected day outside them keeps its time for updateOpenParts to check.
    if (isChosenDayShown())
        m_chosenTime.reset();
    m_chosenDay = date;
    updateOpenParts();
    m_dayGrid->reloadData();
    m_timeGrid->reloadData();
}

void MeetingTimeGrids::chooseTime(long part, long item)
{
    // Taps on cells that are not starting times, or on a closed part, are ignored.
    if (!timeSlots::isStartingTime(part, item) || !m_open.isOpen(part))
        return;
    const std::string& text = timeSlots::cellText(part, item);
    if (m_chosenTime == text)
        return;
    m_chosenTime = text;
    m_timeGrid->reloadData();
}

void MeetingTimeGrids::updateOpenParts()
{
    // Without offered days or a chosen day, m_open falls back to the default DayParts, the same
    // value the constructor uses when partsOpenBeforeChoice is set.
    m_open = m_offered && m_chosenDay ? m_offered->openPartsOn(*m_chosenDay) : DayParts();
    // A chosen time whose part is not open on the new day is cleared, so a closed slot never stays
    // chosen.
    if (m_chosenTime && !m_open.isOpen(timeSlots::partOfTime(*m_chosenTime)))
        m_chosenTime.reset();
}
