#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Foundation/Date.h"
#include "Meetings/OfferedDays.h"
#include "Meetings/TimeSlots.h"
#include "UI/CollectionView.h"

// The day grid (weekday header and four weeks) and the time grid (three parts
// of the day) of the arranging screens, with what is chosen on them. The
// screen that shows them owns this object, places the two views and reads the
// choice; this object is both grids' data source and delegate.
//
//   before the offered days arrive   no day can be chosen; the parts are all
//                                    closed (step 1) or all open (time editor)
//   a day chosen                     its parts follow its entry ("timeFlag");
//                                    a day without an entry is open all day
//   another day chosen               the time chosen on a shown day is dropped
//   whenever the parts change        a chosen time in a closed part is dropped
//
// Closed days, blank cells, the weekday header, closed parts, blank time
// cells and the parts' name cells cannot be chosen.
class MeetingTimeGrids : public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegate,
                         public std::enable_shared_from_this<MeetingTimeGrids> {
public:
    struct Options {
        double timeGridHeight = 160; // 128 scrolls to the evening's second row
        double timeCornerRadius = 10;
        bool partsOpenBeforeChoice = false;
    };

    static std::shared_ptr<MeetingTimeGrids> create(double width, Options options);

    // Shown as chosen until another day or time is; the day is matched with
    // the offered days by its whole date once they arrive.
    void preselect(fnd::Date day, const std::string& time);
    void setOfferedDays(OfferedDays offered);
    const std::optional<OfferedDays>& offeredDays() const { return m_offered; }

    std::optional<fnd::Date> chosenDay() const { return m_chosenDay; }
    std::optional<std::string> chosenTime() const { return m_chosenTime; }
    // The offered-day entry of the chosen day, if it has one.
    const meetingMd* chosenEntry() const;
    std::optional<size_t> chosenEntryIndex() const;
    DayParts openParts() const { return m_open; }

    const std::shared_ptr<ui::CollectionView>& dayCollectionView() const { return m_dayGrid; }
    const std::shared_ptr<ui::CollectionView>& timeCollectionView() const { return m_timeGrid; }

    // ui::CollectionViewDataSource
    long numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    // ui::CollectionViewDelegate
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

private:
    MeetingTimeGrids(double width, Options options);
    void attach();
    std::shared_ptr<ui::CollectionViewCell> dayCell(ui::CollectionView& grid, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::CollectionViewCell> timeCell(ui::CollectionView& grid, const ui::IndexPath& indexPath);
    void chooseDay(long cell);
    void chooseTime(long part, long item);
    // The parts of the chosen day; drops a chosen time that falls in a closed part.
    void updateOpenParts();
    bool isChosenDayShown() const;

    Options m_options;
    std::shared_ptr<ui::CollectionView> m_dayGrid;
    std::shared_ptr<ui::CollectionView> m_timeGrid;
    std::optional<OfferedDays> m_offered;
    std::optional<fnd::Date> m_chosenDay;
    std::optional<std::string> m_chosenTime;
    DayParts m_open;
};
