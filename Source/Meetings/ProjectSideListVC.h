#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Core/ListTable.h"
#include "Meetings/MeetingRowActions.h"
#include "Meetings/ProjectSideCardCell.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ViewController.h"

class CustomButton;
class thirdelegate;

// One of the project side's three meeting lists, each a child of the
// meetings tab whose view lives in the tab's content area: the meetings to
// confirm (firstConceVc), the confirmed ones (secondConecVc) and the ended
// ones (thirdConerecVC). They differ only in their Kind; the first page loads
// when the view is first needed, later ones by pulling. From a row the
// project side confirms, refuses or cancels a meeting after a question,
// deletes a cancelled one by swiping (the ended list), asks for a remark
// (the ended list, through `delegate`), calls the investor or the adviser and
// opens the place on the map, through the MeetingRowActions both roles' lists
// share, which act by the meeting's identity; a change the server made
// removes its meeting's row. A list that shows again after a change lost its
// answer loads its first page again.
class ProjectSideListVC : public ui::ViewController {
public:
    using Wire = std::function<void(ProjectSideCardCell&)>;
    struct Kind {
        MeetingListFilter filter;
        // The list's cells, each handed to `wire` once it shows its meeting.
        std::function<ListCells<meetingLIstMd>(Wire wire)> cells;
        // Cancelled meetings can be swiped away.
        bool deletesCancelled = false;
    };
    static Kind firstConceVc();
    static Kind secondConecVc();
    static Kind thirdConerecVC();

    static std::shared_ptr<ProjectSideListVC> create(Kind kind);

    // The ended list's tab, which opens the remark editor.
    std::weak_ptr<thirdelegate> delegate;

    const Kind& kind() const { return m_kind; }
    std::shared_ptr<ui::TableView> tableView; // made when the view loads
    // The rows; made when the view loads (nullptr before).
    PagedList<meetingLIstMd>* list() const { return m_rows ? &m_rows->list() : nullptr; }
    // Loads the first page anew, replacing the rows, as a pull-down does.
    void reloadFirstPage();

protected:
    explicit ProjectSideListVC(Kind kind);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Row handlers; the map and phones are the row actions'.
    void sureMeetingaction(CustomButton& sender);
    void jujueMeetingaction(CustomButton& sender);
    void quxiao(CustomButton& sender);
    void beizhuac(CustomButton& sender);

    void wire(ProjectSideCardCell& cell);
    void deleteCancelled(const std::shared_ptr<meetingLIstMd>& meeting);
    // What a change the server made does here: its meeting's row leaves.
    MeetingRowActions::Made removeRow();

    Kind m_kind;
    std::shared_ptr<ListTable<meetingLIstMd>> m_rows;
    std::shared_ptr<MeetingRowActions> m_rowActions;
};
