/*
 * Shows a project's details for an investor: a detail table filled from the hand-over model, above
 * a bottom bar with collect, message, business-plan and meeting buttons. The collect button's
 * `type` holds the collected state. A successful collect reply flips that state, tells the opener
 * through the hand-over block and shows a toast. An un-collect for an opener marked vc 2 also
 * posts "collectSuccess". Back shows the tab bar again unless the screen was opened from search,
 * then pops.
 */
#include "Projects/projectDetailsVC.h"

#include "Core/BackNavigation.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenOpeners.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Projects/BusinessPlanSheet.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/collectSuccess.h"
#include "Projects/projectDetailsMd.h"
#include "Services/Analytics.h"
#include "UI/BarButtonItem.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"

namespace {

constexpr gfx::Color kSeparator = HouseColors::lightLine;
// The height of the bottom bar and of every button in it.
constexpr double kBarHeight = 40;

std::shared_ptr<CustomButton> barButton(const gfx::Rect& frame, const std::string& name)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, frame);
    button->setName(name);
    return button;
}

std::shared_ptr<CustomButton> titledBarButton(const gfx::Rect& frame, const std::string& name,
                                              const std::string& title, gfx::Color background)
{
    auto button = barButton(frame, name);
    button->setBackgroundColor(background);
    button->setTitleNormal(title);
    button->setTitleColor(gfx::Color::white());
    return button;
}

} // namespace

std::shared_ptr<projectDetailsVC> projectDetailsVC::create(ProjectDetailsHandOver handOver)
{
    return std::shared_ptr<projectDetailsVC>(new projectDetailsVC(std::move(handOver)));
}

projectDetailsVC::projectDetailsVC(ProjectDetailsHandOver handOver)
    : m_handOver(std::move(handOver))
    , m_pmd(m_handOver.pmd ? m_handOver.pmd : std::make_shared<const projectDetailsMd>())
{
}

void projectDetailsVC::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    // An empty back title, so the back item of a screen pushed from here shows no text.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    setTitle("项目详情");
    setNaviBackItem(*this, fnd::weakMethod(this, &projectDetailsVC::back));
    makeTable();
    makeBottomBar();
}

void projectDetailsVC::makeTable()
{
    m_detailTable = ProjectDetailTable::create(kInvestorDetails);
    // The table takes the hand-over's team text and text heights along with the model.
    m_detailTable->setProject(m_pmd, m_handOver.jsonArray, m_handOver.textHeights);
    m_tableView = m_detailTable->makeTableView({0, 0, screenWidth(), screenHeight() - 94});
    view()->addSubview(m_tableView);
}

void projectDetailsVC::makeBottomBar()
{
    const double width = screenWidth();
    const double height = screenHeight();
    // The bar ends at the bottom of the view, which the navigation bar shortens.
    const double barTop = height - HouseMeasures::navigationBarBottom - kBarHeight;
    auto line = CustomLabel::create({0, barTop - 1, width, 1});
    line->setBackgroundColor(kSeparator);
    view()->addSubview(line);
    auto bar = ui::View::create({0, barTop, width, kBarHeight});
    bar->setBackgroundColor(gfx::Color::white());
    bar->setName("bottomView");
    view()->addSubview(bar);

    // The bar is laid out in sixths. Example, at width 360: collect 0–60, divider at 60, message
    // from 61, plan 120–240, meeting 240–360.
    m_collectAction = barButton({0, 0, width / 6, kBarHeight}, "collectAction");
    m_collectAction->setTextFont(14);
    // The project id rides on the button; collectaction and postCollectSuccess read it from there.
    m_collectAction->projectId = m_handOver.myid;
    // This must come after the button is made, because showCollected writes to m_collectAction.
    showCollected(m_handOver.collected);
    m_collectAction->addTarget(fnd::weakRef(this), &projectDetailsVC::collectaction);

    auto xian = CustomLabel::create({width / 6, 8, 1, 24});
    xian->setBackgroundColor(kSeparator);

    auto messageAction = barButton({width / 6 + 1, 0, width / 6, kBarHeight}, "messageAction");
    messageAction->setTitleColor(gfx::Color::black());
    messageAction->setTextFont(14);
    auto chatPicture = ui::ImageView::createNamed("项目详情-信息", {0, 0, 24, 24});
    // Centred in the message button, since width/12 is half of the button's width/6.
    chatPicture->setCenter({width / 12, kBarHeight / 2});
    messageAction->addSubview(chatPicture);
    messageAction->addTarget(fnd::weakRef(this), &projectDetailsVC::messageaction);

    auto projectText =
        titledBarButton({width / 3, 0, width / 3, kBarHeight}, "projectText", "项目计划书", HouseColors::themeRed);
    projectText->addTarget(fnd::weakRef(this), &projectDetailsVC::projectTextaction);
    auto conferenceAction = titledBarButton({2 * width / 3, 0, width / 3, kBarHeight}, "conferenceAction", "安排会议",
                                            HouseColors::actionOrange);
    conferenceAction->addTarget(fnd::weakRef(this), &projectDetailsVC::conferenceaction);

    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>> {
             m_collectAction, xian, messageAction, projectText, conferenceAction})
        bar->addSubview(view);
}

bool projectDetailsVC::isCollected() const
{
    // Before the bar exists, the hand-over's state stands in. After that, the button's `type` is
    // what counts.
    return m_collectAction ? m_collectAction->type : m_handOver.collected;
}

void projectDetailsVC::showCollected(bool collected)
{
    // `type` doubles as the collected flag that isCollected and collectaction read.
    m_collectAction->type = collected;
    m_collectAction->setImage(gfx::imageNamed(collected ? "详击" : "详默"));
}

void projectDetailsVC::collectaction(CustomButton& sender)
{
    // The request is chosen by the state at tap time: "1" un-collects and the empty text collects.
    const bool uncollecting = sender.type;
    ZVUser::collectModifyWithProjectId(sender.projectId, uncollecting ? "1" : "", ScreenRequest(*this).onSuccess(
        [this, uncollecting](const fnd::Value&) {
            // The new state is the opposite of the tapped one. The button changes only on success,
            // so a failed request leaves it as it was.
            const bool collected = !uncollecting;
            showCollected(collected);
            // A copy: the opener's block may be replaced while it runs.
            if (std::function<void(bool)> block = m_handOver.block)
                block(collected);
            // Collecting records the "collectionProject" event and shows "已收藏"; the lines below
            // run for un-collecting only.
            if (collected) {
                svc::Analytics::shared().event("collectionProject");
                helperTool::showMessage("已收藏");
                return;
            }
            if (m_handOver.vc == 2)
                postCollectSuccess(*m_collectAction);
            helperTool::showMessage("已取消");
        }));
}

void projectDetailsVC::messageaction(CustomButton&)
{
    // The project's name is passed as the empty text when it is absent.
    ScreenOpeners::shared().openServiceChat(*this, true, false, projectDetailsMd::shown(m_pmd->name));
}

void projectDetailsVC::projectTextaction(CustomButton&)
{
    // The sheet offers two choices, which call back into downOropen and sendEmail.
    showPlanSheet(*this, fnd::weakMethod(this, &projectDetailsVC::downOropen),
                  fnd::weakMethod(this, &projectDetailsVC::sendEmail));
}

void projectDetailsVC::downOropen()
{
    openBusinessPlan(*this, *m_pmd);
}

void projectDetailsVC::sendEmail()
{
    mailBusinessPlan(*this, *m_pmd, m_mailing);
}

void projectDetailsVC::conferenceaction(CustomButton&)
{
    ui::NavigationController* navigation = navigationController();
    // Without a navigation controller nothing is pushed.
    if (!navigation)
        return;
    MeetingProject project;
    project.projectId = m_handOver.myid;
    // The id comes from the hand-over, not the model. Absent fields are sent as empty texts.
    project.projectUid = projectDetailsMd::shown(m_pmd->uid);
    project.projectName = projectDetailsMd::shown(m_pmd->name);
    project.address = projectDetailsMd::shown(m_pmd->address);
    project.city = projectDetailsMd::shown(m_pmd->city);
    // Set again just before the push, so the meeting screen's back item shows no text.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    ScreenOpeners::shared().openMeetingArranging(*navigation, project);
}

void projectDetailsVC::back()
{
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Holds a reference to the screen across the pop, which can release it.
    auto protect = fnd::strongRef(this);
    // A screen opened from search leaves the tab bar hidden on the way back; any other shows it
    // before popping.
    if (!m_handOver.search) {
        if (ui::TabBarController* tabs = tabBarController())
            tabs->tabBar().setHidden(false);
    }
    navigation->pop(true);
}
