#pragma once
#include <memory>
#include "Core/RequestGate.h"
#include "Foundation/Value.h"
#include "UI/ViewController.h"

class ProjectDetailTable;
class projectDetailsMd;
namespace ui {
class TableView;
}

// The project side's first tab, "项目": its own project in the detail table,
// with the "项目计划书" button under the last section. The project is asked
// for when the tab's view loads ("id" "", which the server reads as the
// signed-in project side's own project); until the reply the table shows its
// seven sections empty, and a refused load leaves them so. A load that
// brought no project (lost, timed out, refused, empty) is asked for again
// each time the tab is shown, so one bad moment does not leave the tab empty
// for the session. Each load writes the project's city to the user defaults
// under the user's uid.
class ProjectUserProjectVc : public ui::ViewController {
public:
    static std::shared_ptr<ProjectUserProjectVc> create();

    void postProjectDetails();
    // The footer button's sheet and its two ways.
    void xiazai();
    void downAction();
    void sendEmail();

protected:
    ProjectUserProjectVc();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    friend struct ProjectUserProjectVcTestAccess;
    // The project of the last successful load; nullptr before one.
    const std::shared_ptr<const projectDetailsMd>& pmd() const { return m_pmd; }

    void showProject(const fnd::Value& project);
    std::shared_ptr<ui::View> makePlanFooter();

    std::shared_ptr<const projectDetailsMd> m_pmd;
    std::shared_ptr<ProjectDetailTable> m_detailTable;
    std::shared_ptr<ui::TableView> m_tableView;
    RequestGate m_loading;
    RequestGate m_mailing;
};
