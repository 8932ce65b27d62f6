/*
 * The screen of the signed-in project side's own project: it builds the detail table with a plan
 * footer, loads the project through a gated request and hands a successful reply to the table.
 * m_pmd is set only by a load that brought a project, which is what lets a later appearance retry.
 * The footer button leads to the plan sheet, whose two choices read the project from the detail
 * table.
 */
#include "Projects/ProjectUserProjectVc.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Projects/BusinessPlanSheet.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/projectDetailsMd.h"
#include "UI/BarButtonItem.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"

namespace {

// The project's city under the user's uid (the uid alone is the key); a
// project without a city removes it.
void storeCity(const projectDetailsMd& project)
{
    // Without a signed-in user with a uid there is no key, so nothing is written or removed.
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    if (!user || user->uid.empty())
        return;
    if (project.city)
        fnd::UserDefaults::standard().setObject(*project.city, user->uid);
    else
        fnd::UserDefaults::standard().removeObjectForKey(user->uid);
}

} // namespace

std::shared_ptr<ProjectUserProjectVc> ProjectUserProjectVc::create()
{
    return std::shared_ptr<ProjectUserProjectVc>(new ProjectUserProjectVc());
}

ProjectUserProjectVc::ProjectUserProjectVc()
{
    tabBarItem().setTitle("项目");
    tabBarItem().setImage(gfx::imageNamed("地球"));
    tabBarItem().setSelectedImage(gfx::imageNamed("地球2"));
}

void ProjectUserProjectVc::viewDidLoad()
{
    // The view ends above the tab bar, and the table with it, so that the
    // footer button can be scrolled into view.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    paintNavigationBar(navigationController());
    setTitle("项目");
    // The plan viewer's back control is the arrow alone, as on every other screen.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    m_detailTable = ProjectDetailTable::create(kOwnProjectDetails);
    // The table's footer maker holds the screen weakly so the table, owned by the screen, does not
    // keep it alive; with the screen gone it makes no footer.
    m_detailTable->setMakeFooter([weak = fnd::weakRef(this)]() -> std::shared_ptr<ui::View> {
        auto self = weak.lock();
        return self ? self->makePlanFooter() : nullptr;
    });
    m_tableView = m_detailTable->makeTableView(boundsBelowBar());
    view()->addSubview(m_tableView);
    postProjectDetails();
}

void ProjectUserProjectVc::viewDidLayoutSubviews()
{
    // The table follows the view's bounds on every layout, including after the tab bar shows or
    // hides.
    m_tableView->setFrame(view()->bounds());
}

void ProjectUserProjectVc::viewWillAppear(bool)
{
    // The gate keeps this from doubling the load viewDidLoad sent.
    if (!m_pmd)
        postProjectDetails();
}

void ProjectUserProjectVc::viewDidAppear(bool)
{
    // The plan's page leaves the tab bar hidden.
    if (ui::TabBarController* tabs = tabBarController())
        tabs->tabBar().setHidden(false);
}

void ProjectUserProjectVc::postProjectDetails()
{
    // While a load is out the gate is held, so a call from viewWillAppear right after viewDidLoad
    // sends nothing.
    if (!m_loading.isOpen())
        return;
    // The empty id asks for the signed-in side's own project; only the reply's data.project is
    // passed on.
    ZVUser::getProjectDetailWithId("", ScreenRequest(*this).holding(m_loading).onSuccess(
        [this](const fnd::Value& reply) { showProject(fnd::at(reply, "data", "project")); }));
}

void ProjectUserProjectVc::showProject(const fnd::Value& project)
{
    // A reply without a project leaves the city, the table and m_pmd as they were, so the next
    // appearance asks again.
    std::shared_ptr<projectDetailsMd> pmd = projectDetailsMd::fromProject(project);
    if (!pmd) {
        fnd::log("own project: the reply holds no project; the table keeps what it shows");
        return;
    }
    storeCity(*pmd);
    m_detailTable->setProject(pmd, jsonstring(pmd->team));
    // m_pmd is set after the table has the project, so a retry stops only once the table shows
    // one.
    m_pmd = std::move(pmd);
    m_tableView->reloadData();
}

std::shared_ptr<ui::View> ProjectUserProjectVc::makePlanFooter()
{
    // Screen-wide and 40 high; the table places it under the last section.
    auto button = CustomButton::create(ui::ButtonType::Custom, {0, 0, screenWidth(), 40});
    button->setName("planFooter");
    button->setBackgroundColor(HouseColors::themeRed);
    button->setTitleNormal("项目计划书");
    button->setTitleColor(gfx::Color::white());
    button->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->xiazai();
    });
    return button;
}

void ProjectUserProjectVc::xiazai()
{
    // Both choices reach the screen weakly, so a sheet answered after the screen is gone does
    // nothing.
    showPlanSheet(*this, fnd::weakMethod(this, &ProjectUserProjectVc::downAction),
                  fnd::weakMethod(this, &ProjectUserProjectVc::sendEmail));
}

void ProjectUserProjectVc::downAction()
{
    openBusinessPlan(*this, m_detailTable->project());
}

void ProjectUserProjectVc::sendEmail()
{
    // m_mailing is the screen's own gate for mailing the plan.
    mailBusinessPlan(*this, m_detailTable->project(), m_mailing);
}
