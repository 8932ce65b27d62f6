#pragma once
#include <memory>
#include <string>
#include "Core/RequestGate.h"
#include "Projects/ProjectDetailsOpener.h"
#include "UI/ViewController.h"

class CustomButton;
class ProjectDetailTable;
class projectDetailsMd;
namespace ui {
class TableView;
}

// The investor's screen for one project, "项目详情": the detail table above a
// bottom bar of collect, the customer-service chat, "项目计划书" and "安排会议".
// Its opener fetched the details (ProjectDetailsOpener); the screen never
// reloads them. Collect states, kept in the collect button's `type`:
//
//   state          tap sends                 success                          failure
//   not collected  "isDelete" ""             collected, "详击", block(1),      alert, unchanged
//                                            "collectionProject", "已收藏"
//   collected      "isDelete" "1"            not collected, "详默", block(0),  alert, unchanged
//                                            "collectSuccess" when vc is 2, "已取消"
//
// Two taps before a reply send two requests, each chosen by the state at its tap.
class projectDetailsVC : public ui::ViewController {
public:
    static std::shared_ptr<projectDetailsVC> create(ProjectDetailsHandOver handOver);

    // The bar's and the sheet's actions.
    void back();
    void collectaction(CustomButton& sender);
    void messageaction(CustomButton& sender);
    void projectTextaction(CustomButton& sender);
    void downOropen();
    void sendEmail();
    void conferenceaction(CustomButton& sender);

protected:
    explicit projectDetailsVC(ProjectDetailsHandOver handOver);
    void viewDidLoad() override;

private:
    friend struct projectDetailsVCTestAccess;
    const std::shared_ptr<const projectDetailsMd>& pmd() const { return m_pmd; }
    const std::string& myid() const { return m_handOver.myid; }
    bool search() const { return m_handOver.search; }
    long vc() const { return m_handOver.vc; }
    // The collect state shown now.
    bool isCollected() const;
    const ProjectDetailTable& detailTable() const { return *m_detailTable; }

    void makeTable();
    void makeBottomBar();
    void showCollected(bool collected);

    ProjectDetailsHandOver m_handOver;
    std::shared_ptr<const projectDetailsMd> m_pmd;
    std::shared_ptr<ProjectDetailTable> m_detailTable;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<CustomButton> m_collectAction;
    RequestGate m_mailing;
};
