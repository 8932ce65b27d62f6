#pragma once
#include <memory>
#include <string>
#include "Meetings/thirdelegate.h"
#include "UI/ViewController.h"

class CustomButton;
class ProjectSideListVC;
namespace ui {
class View;
}

// The project side's meetings tab, "会议": a switch bar "待确认" / "已确认" /
// "已结束" over a content area showing one of the three meeting lists. The
// lists are made with the tab and kept for its whole life as its children, so
// they push onto this tab's navigation stack and present over it; each loads
// its first page the first time it shows, and switching keeps every list's
// rows, page counter and scroll position. It opens the remark editor for the
// ended list and reloads that list after a successful remark. It gives itself
// its tab item when made.
class FAconference : public ui::ViewController, public thirdelegate {
public:
    static std::shared_ptr<FAconference> create();

    // The switch bar and its buttons, the content area; made when the view loads.
    std::shared_ptr<ui::View> headView;
    std::shared_ptr<CustomButton> Unconfirmed;
    std::shared_ptr<CustomButton> Confirmed;
    std::shared_ptr<CustomButton> end;
    std::shared_ptr<ui::View> backgroundview;
    // The lists to confirm, confirmed and ended.
    std::shared_ptr<ProjectSideListVC> fvc;
    std::shared_ptr<ProjectSideListVC> svc;
    std::shared_ptr<ProjectSideListVC> tvc;

    // thirdelegate: opens the remark editor for the meeting.
    void thirdelegewithid(const std::string& meetingId) override;

protected:
    FAconference();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildSwitchBar(double width);
    void freshUnconfirmed(CustomButton& sender);
    void freshConfirmed(CustomButton& sender);
    void freshEnd(CustomButton& sender);
    // Shows `list` in the content area in place of the one shown.
    void show(ProjectSideListVC& list);
    void conanct2();
};
