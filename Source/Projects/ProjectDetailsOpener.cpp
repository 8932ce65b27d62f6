#include "Projects/ProjectDetailsOpener.h"

#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"

void openProjectDetails(ui::ViewController& from, ProjectOpening opening, RequestGate& gate)
{
    if (!gate.isOpen())
        return;
    ZVUser::getProjectDetailWithId(opening.projectId, ScreenRequest(from).holding(gate).onSuccess(
        [&from, opening](const fnd::Value& reply) {
            ProjectDetailsHandOver handOver;
            handOver.project = fnd::at(reply, "data", "project");
            handOver.jsonArray = jsonstring(fnd::at(handOver.project, "team"));
            handOver.myid = opening.projectId;
            handOver.collected = opening.isCollected && opening.isCollected();
            handOver.search = opening.search;
            handOver.block = opening.collectedChanged;
            std::shared_ptr<ui::ViewController> details = makeProjectDetailsScreen(std::move(handOver));
            details->setHidesBottomBarWhenPushed(true);
            if (ui::NavigationController* navigation = from.navigationController())
                navigation->push(std::move(details), true);
        }));
}

std::shared_ptr<ui::ViewController> makeProjectDetailsScreen(ProjectDetailsHandOver handOver)
{
    return ProjectDetailsPage::create(std::move(handOver));
}

std::shared_ptr<ProjectDetailsPage> ProjectDetailsPage::create(ProjectDetailsHandOver handOver)
{
    return std::shared_ptr<ProjectDetailsPage>(new ProjectDetailsPage(std::move(handOver)));
}

ProjectDetailsPage::ProjectDetailsPage(ProjectDetailsHandOver handOver) : m_handOver(std::move(handOver))
{
    setTitle(fnd::displayText(fnd::at(m_handOver.project, "name")));
}

fnd::Value jsonstring(const fnd::Value& text)
{
    if (!text.is_string())
        return nullptr;
    return fnd::parseJSON(text.get_ref<const std::string&>()).value_or(nullptr);
}
