/*
 * Shows a project's details opened from a meeting. viewDidLoad builds the meeting-kind detail
 * table and asks for the project. A successful reply's "data"."project" becomes a model that
 * refills the table. The bar look is worn in viewWillAppear and put back in viewWillDisappear, so
 * it holds only while the screen shows.
 */
#include "Projects/conferenceProjectDetail.h"

#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/projectDetailsMd.h"
#include "UI/TableView.h"

std::shared_ptr<conferenceProjectDetail> conferenceProjectDetail::create()
{
    return std::shared_ptr<conferenceProjectDetail>(new conferenceProjectDetail());
}

void conferenceProjectDetail::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("项目详情");
    // showProject writes into m_detailTable and m_tableView, so both are made before the request
    // is sent.
    m_detailTable = ProjectDetailTable::create(kMeetingDetails);
    m_tableView = m_detailTable->makeTableView(boundsBelowBar());
    view()->addSubview(m_tableView);
    postProjectDetails();
}

void conferenceProjectDetail::viewWillAppear(bool)
{
    m_barLook.wear(navigationController());
}

void conferenceProjectDetail::viewWillDisappear(bool)
{
    m_barLook.putBack(navigationController());
}

void conferenceProjectDetail::postProjectDetails()
{
    if (m_projectid.empty()) {
        fnd::log("project details from a meeting: no project id; nothing asked");
        return;
    }
    ZVUser::getProjectDetailWithId(m_projectid, ScreenRequest(*this).onSuccess(
        [this](const fnd::Value& reply) { showProject(fnd::at(reply, "data", "project")); }));
}

void conferenceProjectDetail::showProject(const fnd::Value& project)
{
    std::shared_ptr<projectDetailsMd> pmd = projectDetailsMd::fromProject(project);
    // A reply without a dictionary project leaves the table as it was, still empty on a first
    // load.
    if (!pmd) {
        fnd::log("project details from a meeting: the reply holds no project; shown empty");
        return;
    }
    m_detailTable->setProject(pmd, jsonstring(pmd->team));
    // A reply without a project returns before this line, so m_pmd keeps the last project shown.
    m_pmd = std::move(pmd);
    m_tableView->reloadData();
}
