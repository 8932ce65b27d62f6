#pragma once
#include <memory>
#include <string>
#include "Core/PagedList.h"
#include "Meetings/MeetingPlace.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class CustomButton;
class CustomLabel;
namespace ui {
class ScrollView;
class TapGestureRecognizer;
} // namespace ui

// The investor's meetings tab, "会议": the unfinished ("未结束") and the ended
// ("已结束") meetings side by side, switched by a two-button header, both
// loaded again each time the tab shows. From a row the investor cancels an
// unfinished meeting, gives feedback on an ended one, deletes a cancelled one
// by swiping, calls the project side or the adviser, opens the place on the
// map and the project's details. Rows act by identity: a handler finds the
// meeting of the card that was tapped, and a reply finds its row by the
// meeting's id when it arrives. It gives itself its tab item when made.
class ConferenceVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<ConferenceVC> create();

    std::shared_ptr<CustomButton> unfinished;
    std::shared_ptr<CustomButton> end;
    std::shared_ptr<ui::ScrollView> scrollview;
    std::shared_ptr<ui::TableView> tableView;    // unfinished meetings
    std::shared_ptr<ui::TableView> sectableview; // ended meetings

    // The lists' rows; made when the view loads.
    PagedList<meetingLIstMd>* firstList() const { return m_firstList.get(); }
    PagedList<meetingLIstMd>* secondList() const { return m_secondList.get(); }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& table,
                                                                  const ui::IndexPath& indexPath) override;

protected:
    ConferenceVC();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildHeader(double width);
    std::shared_ptr<ui::TableView> makeTable(double x, double width, double height);
    std::shared_ptr<PagedList<meetingLIstMd>> makeList(const std::shared_ptr<ui::TableView>& table,
                                                       const MeetingListFilter& filter);
    PagedList<meetingLIstMd>* listOf(const ui::TableView& table) const;

    // Header and bar.
    void unfinishStaute(CustomButton& sender);
    void endStaute(CustomButton& sender);
    void conanct();
    // Rows of both lists.
    void selectmap(CustomButton& sender);
    void callProject(CustomButton& sender);
    void callFa(CustomButton& sender);
    void cha(ui::TapGestureRecognizer& recognizer);
    // Unfinished rows.
    void canclemeeting(CustomButton& sender);
    void cancelMeeting(const std::string& meetingId, const std::string& projectUid);
    // Ended rows.
    void fankui(CustomButton& sender);
    void deleteMeeting(const std::string& meetingId);

    std::shared_ptr<PagedList<meetingLIstMd>> m_firstList;
    std::shared_ptr<PagedList<meetingLIstMd>> m_secondList;
    MeetingPlace m_place;
};
