/*
 * Runs the projects tab: it builds the mode bar, the paged card list with its banner head and the
 * filter panel, then, unless offline, requests banners and starts the first refresh. The public
 * number, fields, citys and ranuds hold the current mode and filter texts. The mode buttons and
 * the panel's confirm and preference callbacks set them and call refreshFromTop, and sendPage
 * reads them for every page request. The red title colour on a mode button doubles as the record
 * of which mode is current.
 */
#include "Projects/projectVC.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Projects/FilterPanel.h"
#include "Projects/HomeBanners.h"
#include "Projects/ProjectCards.h"
#include "Projects/ProjectRowActions.h"
#include "Projects/collectSuccess.h"
#include "Projects/newProjectMd.h"
#include "Projects/searchProjectVC.h"
#include "UI/BarButtonItem.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

namespace {

constexpr gfx::Color kModeGrey = HouseColors::secondaryText;
constexpr gfx::Color kSeparator = HouseColors::lightLine;
constexpr double kModeBarHeight = HouseMeasures::switchBarHeight;
// The height the bars around the list take from the screen.
constexpr double kAroundList = 145;

// Offline means the stored default "network" is exactly "none"; any other stored value counts as
// online.
bool isOffline()
{
    return fnd::UserDefaults::standard().stringForKey("network") == "none";
}

std::shared_ptr<CustomButton> modeButton(const gfx::Rect& frame, const std::string& title, gfx::Color color)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, frame);
    button->setTitleNormal(title);
    button->setTextFont(16);
    button->setTitleColor(color);
    button->setBackgroundColor(gfx::Color::white());
    return button;
}

} // namespace

std::shared_ptr<projectVC> projectVC::create()
{
    return std::shared_ptr<projectVC>(new projectVC());
}

projectVC::projectVC()
{
    tabBarItem().setTitle("项目");
    tabBarItem().setImage(gfx::imageNamed("地球"));
    tabBarItem().setSelectedImage(gfx::imageNamed("地球2"));
}

void projectVC::viewDidLoad()
{
    setUpNavigationBar();
    makeModeButtons();
    makeTable();
    m_filterPanel = FilterPanel::create(*this, m_filterbutton,
                                        {fnd::weakMethod(this, &projectVC::filterConfirmed),
                                         fnd::weakMethod(this, &projectVC::preferenceApplied)});
    // Offline, neither the banners nor the first page are requested; the list's rules also hold
    // back requests while offline.
    if (!isOffline()) {
        m_banners->postBannerData();
        m_rows->list().beginRefreshing();
    }
    // weakMethod binds the screen weakly, so notifications reach it only while it exists.
    m_collectSuccess = fnd::NotificationCenter::defaultCenter().addObserver(
        kCollectSuccessNotification, nullptr, fnd::weakMethod(this, &projectVC::collectSuccessNotification));
}

void projectVC::setUpNavigationBar()
{
    if (ui::NavigationController* navigation = navigationController()) {
        ui::NavigationBar& bar = navigation->navigationBar();
        bar.setBackgroundImage(gfx::imageNamed("navibar.jpg"));
        bar.setTranslucent(false);
        bar.setTintColor(gfx::Color::white());
        bar.setTitleTextColor(gfx::Color::white());
    }
    navigationItem().setRightBarButtonItem(
        pictureBarItem("放大镜", "searchButton", fnd::weakMethod(this, &projectVC::searchproject)));
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    setTitle("项目");
}

void projectVC::makeModeButtons()
{
    // On a 375-point screen third is 125: the buttons span 0–124.5, 125.5–249.5 and 250.5–375,
    // leaving 1-point gaps at 124.5 and 249.5 where the separator lines go.
    const double third = screenWidth() / 3;
    m_newbutton = modeButton({0, 0, third - 0.5, kModeBarHeight}, "最新", HouseColors::themeRed);
    m_hotbutton = modeButton({third + 0.5, 0, third - 1, kModeBarHeight}, "最热", kModeGrey);
    m_filterbutton = modeButton({2 * third + 0.5, 0, third - 0.5, kModeBarHeight}, "筛选", kModeGrey);
    m_newbutton->addTarget(fnd::weakRef(this), &projectVC::findnew);
    m_hotbutton->addTarget(fnd::weakRef(this), &projectVC::findhot);
    m_filterbutton->addTarget(fnd::weakRef(this), &projectVC::findfilter);
    for (const auto& button : {m_newbutton, m_hotbutton, m_filterbutton})
        view()->addSubview(button);
    for (double x : {third - 0.5, 2 * third - 0.5}) {
        // Each separator is 1 wide and 20 tall, starting 10 down the bar.
        auto line = ui::View::create({x, 10, 1, 20});
        line->setBackgroundColor(kSeparator);
        view()->addSubview(line);
    }
}

void projectVC::makeTable()
{
    m_rowActions = ProjectRowActions::create(*this, {"我对该项目不感兴趣,以后不再推荐", true, false});
    // The list starts right under the mode bar and takes the screen height less kAroundList.
    m_rows = makeProjectCardList(*this, {
        .look = {.frame = gfx::Rect {0, kModeBarHeight, screenWidth(), screenHeight() - kAroundList}},
        .rules = {.keepsRowsWhenDataIsEmptyText = true, .sendsNothingOffline = true},
        .send = fnd::weakMethod(this, &projectVC::sendPage),
        .empty = {.text = "抱歉,没有找到相关项目", .textColor = HouseColors::secondaryText},
    }, *m_rowActions);
    m_banners = HomeBanners::create(*this, m_rows->tablePointer());
}

void projectVC::sendPage(const PagedListCore::Request& request, replyBlock block)
{
    // Modes 1 and 2 list without filters, and empty the texts: a later
    // confirm that leaves a section out must not bring back an earlier choice.
    if (number == 1 || number == 2) {
        fields.clear();
        citys.clear();
        ranuds.clear();
    }
    // The keyword is always empty here; the mode goes as its decimal string, so mode 3 sends "3".
    ZVUser::queryProjectWithType(number == 4 ? "4" : std::to_string(number), "", fields, citys, ranuds, request.page,
                                 std::move(block));
}

void projectVC::viewWillAppear(bool)
{
    // Each appearance may refresh the list, brings the filter panel's buttons to the front, and
    // restarts the carousel, which stops itself while out of a window.
    m_rows->list().refreshIfOutdated();
    if (m_filterPanel)
        m_filterPanel->bringButtonsToFront();
    if (m_banners && m_banners->carousel())
        m_banners->carousel()->startTurning();
}

void projectVC::showModeButton(const CustomButton& chosen)
{
    for (const auto& button : {m_newbutton, m_hotbutton, m_filterbutton})
        button->setTitleColor(button.get() == &chosen ? HouseColors::themeRed : kModeGrey);
}

void projectVC::enterMode(long mode, CustomButton& sender)
{
    // The filter panel's grid closes on any mode tap, even one that changes nothing.
    m_filterPanel->removeCollectionview();
    // Red marks the current mode, so tapping the active button does not refresh the list.
    if (sender.titleColor(ui::ControlState::Normal) == HouseColors::themeRed)
        return;
    showModeButton(sender);
    number = mode;
    refreshFromTop();
}

void projectVC::findnew(CustomButton& sender)
{
    enterMode(1, sender);
}

void projectVC::findhot(CustomButton& sender)
{
    enterMode(2, sender);
}

void projectVC::findfilter(CustomButton& sender)
{
    // Puts back the "筛选" title that a preference replaced with "偏好"; number stays as it was until
    // the panel confirms or a preference applies.
    sender.setTitleNormal("筛选");
    showModeButton(sender);
    m_filterPanel->toggle();
}

void projectVC::filterConfirmed(const FilterTexts& texts)
{
    // A section missing from the confirm keeps its current text; after mode 1 or 2 that text is
    // empty.
    if (texts.fields)
        fields = *texts.fields;
    if (texts.ranuds)
        ranuds = *texts.ranuds;
    if (texts.citys)
        citys = *texts.citys;
    number = 3;
    refreshFromTop();
}

void projectVC::preferenceApplied(const FilterTexts& ids)
{
    // A preference replaces all three texts, and an absent section becomes empty.
    fields = ids.fields.value_or("");
    citys = ids.citys.value_or("");
    ranuds = ids.ranuds.value_or("");
    number = 4;
    m_filterbutton->setTitleNormal("偏好");
    showModeButton(*m_filterbutton);
    refreshFromTop();
}

void projectVC::refreshFromTop()
{
    // Another mode lists other projects: they start at the top, under the banners.
    m_rows->table().setContentOffset(m_rows->table().minimumContentOffset());
    // The refresh sends its page requests through sendPage, carrying the mode just set.
    m_rows->list().beginRefreshing();
}

void projectVC::searchproject()
{
    // The filter grid is closed before the search screen is pushed over this one.
    m_filterPanel->removeCollectionview();
    auto search = searchProjectVC::create();
    search->setHidesBottomBarWhenPushed(true);
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(std::move(search), true);
}

void projectVC::collectSuccessNotification(const fnd::Notification& notification)
{
    m_rowActions->markCollected(collectSuccessProjectId(notification), false);
}
