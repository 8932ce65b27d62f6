#pragma once
#include <memory>
#include <vector>
#include "Core/RequestGate.h"
#include "Core/filterMd.h"
#include "Meetings/OfferedTimesDraft.h"
#include "Meetings/ProjectMeetingCell.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
}

// "设置约会时间": the project side's own offered days, one row per day of the
// window the server gives (in the service zone), each with the city of its
// meetings and whether its morning, afternoon and evening can be booked.
// "提交" sends the days that were offered already or changed here and closes
// after a successful reply; a failure keeps the screen with its edits. The
// rows' choices live in the screen's draft, never in the cells. Made with
// the cities asked for at once and the offered days when the view loads.
class ProjectMakeMeetingController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public cellbuttondeleagte {
public:
    static std::shared_ptr<ProjectMakeMeetingController> create();

    // The cities that can be chosen, as the dictionary gave them.
    std::vector<filterMd> areaArray;
    std::shared_ptr<ui::TableView> dateTableView; // made when the view loads
    const OfferedTimesDraft& draft() const { return m_draft; }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    // cellbuttondeleagte: a part of a row was tapped.
    void addaciton(CustomButton& button) override;

protected:
    ProjectMakeMeetingController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void getCities();
    void getMeetingTimes();
    void showRow(size_t row);
    void pickCity(CustomButton& sender);
    void submit();
    void back();

    OfferedTimesDraft m_draft;
    std::shared_ptr<ui::Button> m_submitButton;
    RequestGate m_submitting;
};
