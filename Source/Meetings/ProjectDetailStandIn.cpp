/*
 * Shows a project's name, city and address and opens the first arranging step for it. viewDidLoad
 * builds the summary label and a disabled arrange button, then asks for the project's details.
 * showProject keeps the reply's project, fills the summary and enables the button, so a tap on
 * arrange can only come once the project fields it copies have arrived.
 */
#include "Meetings/ProjectDetailStandIn.h"

#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/makeConferenceVc.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"

std::shared_ptr<ProjectDetailStandIn> ProjectDetailStandIn::create(std::string projectid)
{
    // The constructor is protected, so outside subclasses create is the way to build one.
    return std::shared_ptr<ProjectDetailStandIn>(new ProjectDetailStandIn(std::move(projectid)));
}

ProjectDetailStandIn::ProjectDetailStandIn(std::string projectid)
    : m_projectid(std::move(projectid))
{
    setTitle("项目详情");
}

void ProjectDetailStandIn::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    const double width = screenWidth();
    m_summary = ui::Label::create({16, 16, width - 32, 120});
    // Zero lines with word wrap let the three fields wrap over as many lines as the 120-point
    // height shows.
    m_summary->setNumberOfLines(0);
    m_summary->setLineBreakMode(gfx::LineBreak::WordWrap);
    m_summary->setFont(gfx::Font::system(15));
    m_summary->setTextColor(meetingsLook::kTextDark);
    view()->addSubview(m_summary);

    m_arrange = ui::Button::create(ui::ButtonType::Custom, {16, 152, width - 32, 40});
    m_arrange->setTitle("安排会议");
    m_arrange->setTitleColor(gfx::Color::white());
    m_arrange->titleLabel().setFont(gfx::Font::system(18));
    m_arrange->setBackgroundColor(gfx::kThemeRed);
    m_arrange->setCornerRadius(5);
    // Disabled until the details arrive, so arrange does not read an empty m_project.
    m_arrange->setEnabled(false);
    m_arrange->addTarget(fnd::weakRef(this), &ProjectDetailStandIn::arrange);
    view()->addSubview(m_arrange);

    ZVUser::getProjectDetailWithId(m_projectid, ScreenRequest(*this).onSuccess([this](const fnd::Value& reply) {
        // The project is taken from data.project of the reply.
        showProject(fnd::at(reply, "data", "project"));
    }));
}

void ProjectDetailStandIn::showProject(const fnd::Value& project)
{
    m_project = project;
    // One line each: name, city, address.
    m_summary->setText(fnd::displayText(fnd::at(project, "name")) + "\n" + fnd::displayText(fnd::at(project, "city")) +
                       "\n" + fnd::displayText(fnd::at(project, "address")));
    m_arrange->setEnabled(true);
}

void ProjectDetailStandIn::arrange(ui::Button&)
{
    ui::NavigationController* navigation = navigationController();
    // Without a navigation controller there is nothing to push onto, so the tap does nothing.
    if (!navigation)
        return;
    auto step = makeConferenceVc::create();
    // projectUid takes the uid from the reply, while projectId takes the id this screen was opened
    // with.
    step->projectUid = fnd::displayText(fnd::at(m_project, "uid"));
    step->address = fnd::displayText(fnd::at(m_project, "address"));
    step->projectId = m_projectid;
    step->projectName = fnd::displayText(fnd::at(m_project, "name"));
    step->city = fnd::displayText(fnd::at(m_project, "city"));
    // Set on this screen before the push, so the pushed step shows the arrow alone.
    meetingsLook::clearBackTitle(*this);
    navigation->push(step, false);
}
