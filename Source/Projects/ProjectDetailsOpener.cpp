#include "Projects/ProjectDetailsOpener.h"

#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectDetailsVC.h"
#include "UI/NavigationController.h"

namespace {

// A details reply read into its project and team, and the project's text
// rows measured, off the main thread where the request helper can: a team's
// text of megabytes is parsed there, and the megabytes of the other texts
// are laid out there, not in the frame that opens the details.
struct ReadProject {
    std::shared_ptr<projectDetailsMd> pmd;
    std::vector<projectMember> team;
    std::optional<DetailTextHeights> textHeights;
};

ReadProject readProject(const fnd::Value& reply)
{
    ReadProject read;
    read.pmd = projectDetailsMd::fromProject(fnd::at(reply, "data", "project"));
    if (!read.pmd)
        return read;
    read.team = jsonstring(read.pmd->team);
    read.textHeights =
        ProjectDetailLayout(kInvestorDetails, *read.pmd, static_cast<long>(read.team.size())).measureTextRows();
    return read;
}

void openFromReply(ui::ViewController& from, const ProjectOpening& opening, const fnd::Value& reply, ReadProject read)
{
    std::shared_ptr<projectDetailsMd> pmd = std::move(read.pmd);
    if (!pmd) {
        if (std::optional<std::string> message = failureMessage(reply))
            showNoticeAlert(from, *message);
        else
            fnd::log("project details: the reply holds no project; nothing opened");
        return;
    }
    ProjectDetailsHandOver handOver;
    handOver.jsonArray = std::move(read.team);
    handOver.textHeights = read.textHeights;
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
    auto read = std::make_shared<ReadProject>();
    ZVUser::getProjectDetailWithId(
        opening.projectId,
        ScreenRequest(from)
            .holding(gate)
            .preparing([read](const fnd::Value& reply) { *read = readProject(reply); })
            .onSuccess([&from, opening, read](const fnd::Value& reply) {
                openFromReply(from, opening, reply, std::move(*read));
            }));
}

std::shared_ptr<ui::ViewController> makeProjectDetailsScreen(ProjectDetailsHandOver handOver)
{
    return projectDetailsVC::create(std::move(handOver));
}
