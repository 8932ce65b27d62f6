#pragma once
#include <memory>
#include <string>
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Foundation/Value.h"
#include "UI/ViewController.h"

class ProjectDetailTable;
class projectDetailsMd;
namespace ui {
class TableView;
}

// A project's details opened from a meeting, "项目详情", read-only: the
// detail table with "相关链接" as a section of its own, nothing to collect,
// mail or arrange. It asks for the project itself when its view loads; until
// the reply, and after a reply without a project, the table shows its seven
// sections empty. Without a project id it asks for nothing (the server would
// read the empty id as another project).
class conferenceProjectDetail : public ui::ViewController {
public:
    static std::shared_ptr<conferenceProjectDetail> create();

    void setProjectid(const std::string& projectid) { m_projectid = projectid; }

    void postProjectDetails();

protected:
    conferenceProjectDetail() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    friend struct conferenceProjectDetailTestAccess;
    // The project of the reply; nullptr before one that held a project.
    const std::shared_ptr<const projectDetailsMd>& pmd() const { return m_pmd; }
    const std::string& projectid() const { return m_projectid; }

    void showProject(const fnd::Value& project);

    std::string m_projectid;
    std::shared_ptr<const projectDetailsMd> m_pmd;
    std::shared_ptr<ProjectDetailTable> m_detailTable;
    std::shared_ptr<ui::TableView> m_tableView;
    // The screen's own red, worn only while it shows.
    ScreenBarLook m_barLook{HouseColors::alternateBarRed};
};
