#include "Projects/ProjectDetailsOpener.h"

#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectDetailsVC.h"
#include "UI/NavigationController.h"

namespace {

void openFromReply(ui::ViewController& from, const ProjectOpening& opening, const fnd::Value& reply)
{
    std::shared_ptr<projectDetailsMd> pmd = projectDetailsMd::fromProject(fnd::at(reply, "data", "project"));
    if (!pmd) {
        if (std::optional<std::string> message = failureMessage(reply))
            showNoticeAlert(from, *message);
        else
            fnd::log("project details: the reply holds no project; nothing opened");
        return;
    }
    ProjectDetailsHandOver handOver;
    handOver.jsonArray = jsonstring(pmd->team);
    handOver.pmd = std::move(pmd);
    handOver.myid = opening.projectId;
    handOver.collected = opening.isCollected && opening.isCollected();
    handOver.search = opening.search;
    handOver.vc = opening.vc;
    handOver.block = opening.collectedChanged;
    std::shared_ptr<ui::ViewController> details = makeProjectDetailsScreen(std::move(handOver));
    details->setHidesBottomBarWhenPushed(true);
    if (ui::NavigationController* navigation = from.navigationController())
        navigation->push(std::move(details), true);
}

} // namespace

void openProjectDetails(ui::ViewController& from, ProjectOpening opening, RequestGate& gate)
{
    if (!gate.isOpen())
        return;
    ZVUser::getProjectDetailWithId(opening.projectId, ScreenRequest(from).holding(gate).onSuccess(
        [&from, opening](const fnd::Value& reply) { openFromReply(from, opening, reply); }));
}

std::shared_ptr<ui::ViewController> makeProjectDetailsScreen(ProjectDetailsHandOver handOver)
{
    return projectDetailsVC::create(std::move(handOver));
}
