#pragma once
#include <memory>
#include <string>
#include "Core/ListTable.h"
#include "Meetings/MeetingRowActions.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ViewController.h"

class CustomButton;
class MeetingCardCell;
namespace ui {
class ScrollView;
class TapGestureRecognizer;
} // namespace ui

// The investor's meetings tab, "会议": the unfinished ("未结束") and the ended
// ("已结束") meetings side by side, switched by a two-button header, both
// loaded again each time the tab shows. From a row the investor cancels an
// unfinished meeting, gives feedback on an ended one, deletes a cancelled one
// by swiping, calls the project side or the adviser, opens the place on the
// map and the project's details; the map, the phones, the cancel and the
// delete are the MeetingRowActions both roles' lists share, which act by the
// meeting's identity. It gives itself its tab item when made.
class ConferenceVC : public ui::ViewController {
public:
    static std::shared_ptr<ConferenceVC> create();

    std::shared_ptr<CustomButton> unfinished;
    std::shared_ptr<CustomButton> end;
    std::shared_ptr<ui::ScrollView> scrollview;
    std::shared_ptr<ui::TableView> tableView;    // unfinished meetings
    std::shared_ptr<ui::TableView> sectableview; // ended meetings

protected:
    ConferenceVC();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    friend struct ConferenceVCTestAccess;
    // The lists' rows; made when the view loads.
    PagedList<meetingLIstMd>* firstList() const { return m_firstList ? &m_firstList->list() : nullptr; }
    PagedList<meetingLIstMd>* secondList() const { return m_secondList ? &m_secondList->list() : nullptr; }

    void buildHeader(double width);
    void makeLists(double width, double height);
    // The handlers every card answers with.
    void wireCard(MeetingCardCell& card);

    // Header and bar.
    void unfinishStaute(CustomButton& sender);
    void endStaute(CustomButton& sender);
    void conanct();
    // Rows of both lists; the map and phones are the row actions'.
    void cha(ui::TapGestureRecognizer& recognizer);
    // Unfinished rows.
    void canclemeeting(CustomButton& sender);
    // Ended rows.
    void fankui(CustomButton& sender);
    void swipedAway(const std::shared_ptr<meetingLIstMd>& meeting);

    std::shared_ptr<ListTable<meetingLIstMd>> m_firstList;
    std::shared_ptr<ListTable<meetingLIstMd>> m_secondList;
    std::shared_ptr<MeetingRowActions> m_rowActions;
};
