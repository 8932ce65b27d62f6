#pragma once
#include <memory>
#include <string>
#include "Foundation/Value.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// Stands in for the projects subsystem's details screen, which a meeting opens:
// titled "项目详情", it keeps the id of the project it was opened for, asks
// "/project/getDetails.json" for that project, shows its name, city and
// address, and offers "安排会议", which opens the first arranging step for the
// project as the details screen does.
class ProjectDetailStandIn : public ui::ViewController {
public:
    static std::shared_ptr<ProjectDetailStandIn> create(std::string projectid);

    const std::string& projectid() const { return m_projectid; }

protected:
    explicit ProjectDetailStandIn(std::string projectid);
    void viewDidLoad() override;

private:
    void showProject(const fnd::Value& project);
    void arrange(ui::Button& sender);

    std::string m_projectid;
    fnd::Value m_project;
    std::shared_ptr<ui::Label> m_summary;
    std::shared_ptr<ui::Button> m_arrange;
};
