/*
 * Lets the project side edit its offered days: a table with one row per day of the whole window,
 * each with its parts and city, above a submit button. create starts loading the city list.
 * viewDidLoad builds the views and asks for the offered days under the signed-in user's uid; the
 * reply replaces m_draft and reloads the table. Taps on a part or a city change the draft and
 * redraw only that row. submit sends the draft's recorded rows and pops the screen on success,
 * checking each row's city against areaArray as it stands at that moment.
 */
#include "Meetings/ProjectMakeMeetingController.h"

#include "Core/BackNavigation.h"
#include "Core/CityPicker.h"
#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/ServiceTime.h"
#include "Meetings/headerView.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"

namespace {

constexpr const char* kRowIdentifier = "ProjectMeetingCell";
constexpr double kSubmitHeight = 48;
// The navigation bar with the status bar and the submit button.
constexpr double kAroundTable = HouseMeasures::navigationBarBottom + kSubmitHeight;

} // namespace

std::shared_ptr<ProjectMakeMeetingController> ProjectMakeMeetingController::create()
{
    auto screen = std::shared_ptr<ProjectMakeMeetingController>(new ProjectMakeMeetingController());
    // The cities are asked for at creation, ahead of the view.
    screen->getCities();
    return screen;
}

ProjectMakeMeetingController::ProjectMakeMeetingController()
{
    setHidesBottomBarWhenPushed(true);
}

void ProjectMakeMeetingController::getCities()
{
    // The closure captures `this` plainly, and each reply replaces areaArray whole.
    cityPicker::loadCities(*this, [this](std::vector<filterMd> cities) { areaArray = std::move(cities); });
}

void ProjectMakeMeetingController::viewDidLoad()
{
    setTitle("设置约会时间");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // The back item calls back(), which hides the bar before popping.
    setNaviBackItem(*this, fnd::weakMethod(this, &ProjectMakeMeetingController::back));
    view()->setBackgroundColor(gfx::Color::white());
    const double width = screenWidth();
    // The table fills the height below the bar less the submit button, which sits right under it.
    const double tableHeight = screenHeight() - kAroundTable;

    dateTableView = ui::TableView::create({0, 0, width, tableHeight});
    dateTableView->setName("dateTableView");
    dateTableView->setBackgroundColor(gfx::Color::white());
    dateTableView->setShowsVerticalScrollIndicator(false);
    dateTableView->setDataSource(fnd::weakRef(this));
    dateTableView->setDelegate(fnd::weakRef(this));
    view()->addSubview(dateTableView);

    m_submitButton = ui::Button::create(ui::ButtonType::Custom, {0, tableHeight, width, kSubmitHeight});
    m_submitButton->setBackgroundColor(HouseColors::themeRed);
    m_submitButton->setTitle("提交");
    m_submitButton->setTitleColor(gfx::Color::white());
    m_submitButton->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->submit();
    });
    view()->addSubview(m_submitButton);
    // Asked after the table exists, because the reply reloads it.
    getMeetingTimes();
}

void ProjectMakeMeetingController::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController()) {
        paintNavigationBar(navigation);
        // The bar is painted and shown each time the screen appears.
        navigation->setNavigationBarHidden(false, false);
    }
}

void ProjectMakeMeetingController::getMeetingTimes()
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // Without a signed-in user's uid nothing is asked, and the table stays empty.
    if (!user || user->uid.empty()) {
        fnd::log("offered times: nobody with a uid is signed in; nothing asked");
        return;
    }
    // The user's own uid is sent as the project uid.
    ZVUser::getMeetingTimesWithProjectUid(user->uid, ScreenRequest(*this).onSuccess([this](const fnd::Value& reply) {
        // Every day of the window is used, up to kLongestWindow, not the grid's 28 cells.
        std::optional<OfferedDays> offered = OfferedDays::wholeWindowFromData(fnd::at(reply, "data"));
        if (!offered)
            return;
        // A new draft drops every earlier edit and recording.
        m_draft = OfferedTimesDraft(*offered);
        dateTableView->reloadData();
    }));
}

long ProjectMakeMeetingController::numberOfRowsInSection(ui::TableView&, long)
{
    // Zero until the offered days arrive, since the default draft has no rows.
    return static_cast<long>(m_draft.rows().size());
}

std::shared_ptr<ui::TableViewCell> ProjectMakeMeetingController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCell<ProjectMeetingCell>(kRowIdentifier);
    // A reused cell gets its delegate and city target set again, and show draws it from the draft,
    // so it shows this row's state and not the state it had before.
    cell->delegate = fnd::weakRef(this);
    cell->cityButton->addTarget(fnd::weakRef(this), &ProjectMakeMeetingController::pickCity);
    cell->show(m_draft.rows()[static_cast<size_t>(indexPath.row)], indexPath);
    return cell;
}

double ProjectMakeMeetingController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return ProjectMeetingCell::kHeight;
}

double ProjectMakeMeetingController::heightForHeaderInSection(ui::TableView&, long)
{
    return headerView::kHeight;
}

std::shared_ptr<ui::View> ProjectMakeMeetingController::viewForHeaderInSection(ui::TableView& table, long)
{
    return headerView::create(table.frame().width());
}

void ProjectMakeMeetingController::addaciton(CustomButton& button)
{
    const auto row = static_cast<size_t>(button.indexPath.row);
    // The button's which code is turned into a part; togglePart ignores anything outside 0-2.
    m_draft.togglePart(row, timeSlots::partOfCode(button.which));
    showRow(row);
}

void ProjectMakeMeetingController::showRow(size_t row)
{
    if (row >= m_draft.rows().size())
        return;
    const ui::IndexPath indexPath = ui::IndexPath::forRow(static_cast<long>(row), 0);
    // Only a row on screen has a cell to redraw; a row off screen is drawn from the draft when it
    // is next shown.
    if (auto* cell = dynamic_cast<ProjectMeetingCell*>(dateTableView->cellForRowAtIndexPath(indexPath)))
        cell->show(m_draft.rows()[row], indexPath);
}

void ProjectMakeMeetingController::pickCity(CustomButton& sender)
{
    // The row is captured as an index and used when the choice comes back; setCity ignores it if
    // the draft has fewer rows by then.
    const auto row = static_cast<size_t>(sender.indexPath.row);
    // Over this screen's view, below the bar: its sheet sits on the view's bottom edge.
    cityPicker::showOver(*view(), areaArray, [weak = fnd::weakRef(this), row](const std::string& chosen) {
        if (auto self = weak.lock()) {
            self->m_draft.setCity(row, chosen);
            self->showRow(row);
        }
    });
}

void ProjectMakeMeetingController::submit()
{
    // The tap is ignored while m_submitting is not open; the request below holds it while sending.
    if (!m_submitting.isOpen())
        return;
    OfferedTimesDraft::Submission sending = m_draft.submission(areaArray);
    // Without text, rowWithUnknownCity names the row, and the message names that row's month and
    // day and asks for its city to be chosen again.
    if (!sending.meetingTimes) {
        const OfferedTimesDraft::Row& row = m_draft.rows()[*sending.rowWithUnknownCity];
        helperTool::showMessage("请重新选择" + serviceTime::monthAndDay(row.day) + "的城市");
        return;
    }
    // On success the screen pops itself.
    auto closing = [this](const fnd::Value&) {
        if (ui::NavigationController* navigation = navigationController())
            navigation->pop(true);
    };
    ZVUser::submitMeetingTimeWithmeetingTimes(*sending.meetingTimes,
                                              ScreenRequest(*this).holding(m_submitting).onSuccess(closing));
}

void ProjectMakeMeetingController::back()
{
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // As the application has always done, the screen below is left without its bar.
    navigation->setNavigationBarHidden(true, false);
    navigation->pop(true);
}
