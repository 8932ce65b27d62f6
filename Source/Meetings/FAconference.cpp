/*
 * Builds the project side's meetings tab: a three-button switch bar over a content area that holds
 * one of three ProjectSideListVC children. The lists are made once in viewDidLoad and added as
 * child controllers. show() marks the chosen button, removes the other lists' views and inserts
 * the chosen one, and sends appearance callbacks by hand only while this screen is appearing. The
 * ended list reports through thirdelegate, which pushes the remark editor and reloads that list
 * once a remark succeeds.
 */
#include "Meetings/FAconference.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenSize.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingLists.h"
#include "Meetings/MeetingOpeners.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/ProjectSideListVC.h"
#include "Meetings/beizhuVC.h"
#include "UI/NavigationController.h"

namespace {

constexpr double kSwitchBarHeight = HouseMeasures::switchBarHeight;
constexpr gfx::Color kSeparatorGrey = HouseColors::lightLine;
constexpr const char* kUnconfirmedTitle = "待确认";
constexpr const char* kConfirmedTitle = "已确认";
constexpr const char* kEndedTitle = "已结束";

} // namespace

std::shared_ptr<FAconference> FAconference::create()
{
    return std::shared_ptr<FAconference>(new FAconference());
}

FAconference::FAconference()
{
    tabBarItem().setTitle(meetingsLook::kTabTitle);
    tabBarItem().setImage(gfx::imageNamed("会议"));
    tabBarItem().setSelectedImage(gfx::imageNamed("会议点击"));
    prepareMeetingTab({kUnconfirmedTitle, kConfirmedTitle, kEndedTitle});
}

void FAconference::viewDidLoad()
{
    setTitle(meetingsLook::kTabTitle);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    meetingsLook::clearBackTitle(*this);
    // The bar item's closure holds the screen weakly, so the item does not keep it alive.
    navigationItem().setRightBarButtonItem(meetingsLook::kefuItem([weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            self->conanct2();
    }));
    view()->setBackgroundColor(gfx::Color::white());
    const double width = screenWidth();
    buildSwitchBar(width);

    // The content area starts below the switch bar and is the screen height less
    // meetingsLook::kAroundSwitchedList.
    backgroundview = ui::View::create({0, kSwitchBarHeight, width, screenHeight() - meetingsLook::kAroundSwitchedList});
    backgroundview->setBackgroundColor(gfx::Color::white());
    view()->addSubview(backgroundview);

    fvc = ProjectSideListVC::create(ProjectSideListVC::firstConceVc());
    svc = ProjectSideListVC::create(ProjectSideListVC::secondConecVc());
    tvc = ProjectSideListVC::create(ProjectSideListVC::thirdConerecVC());
    // Only the ended list gets this screen as its delegate; that is its route to thirdelegewithid.
    tvc->delegate = fnd::weakRef(this);
    for (const auto& list : {fvc, svc, tvc})
        addChildViewController(list);
    // Showing the first list here builds its view, which loads its first page.
    show(*fvc);
}

void FAconference::viewWillAppear(bool)
{
    paintNavigationBar(navigationController());
}

void FAconference::buildSwitchBar(double width)
{
    headView = ui::View::create({0, 0, width, kSwitchBarHeight});
    headView->setBackgroundColor(gfx::Color::white());
    // Three buttons with 1-point gaps for the separators. With width 375 they span 0 to 124.5,
    // 125.5 to 249.5 and 250.5 to 375, and the separators fill 124.5 to 125.5 and 249.5 to 250.5.
    Unconfirmed = meetingsLook::switchButton({0, 0, width / 3 - 0.5, kSwitchBarHeight}, kUnconfirmedTitle, true);
    Unconfirmed->addTarget(fnd::weakRef(this), &FAconference::freshUnconfirmed);
    Confirmed = meetingsLook::switchButton({width / 3 + 0.5, 0, width / 3 - 1, kSwitchBarHeight}, kConfirmedTitle, false);
    Confirmed->addTarget(fnd::weakRef(this), &FAconference::freshConfirmed);
    end = meetingsLook::switchButton({2 * width / 3 + 0.5, 0, width / 3 - 0.5, kSwitchBarHeight}, kEndedTitle, false);
    end->addTarget(fnd::weakRef(this), &FAconference::freshEnd);
    for (const auto& button : {Unconfirmed, Confirmed, end})
        headView->addSubview(button);
    for (double x : {width / 3 - 0.5, 2 * width / 3 - 0.5}) {
        auto separator = ui::View::create({x, 10, 1, 20});
        separator->setBackgroundColor(kSeparatorGrey);
        headView->addSubview(separator);
    }
    view()->addSubview(headView);
}

void FAconference::freshUnconfirmed(CustomButton&)
{
    show(*fvc);
}

void FAconference::freshConfirmed(CustomButton&)
{
    show(*svc);
}

void FAconference::freshEnd(CustomButton&)
{
    show(*tvc);
}

void FAconference::show(ProjectSideListVC& list)
{
    meetingsLook::showChosen(*Unconfirmed, &list == fvc.get());
    meetingsLook::showChosen(*Confirmed, &list == svc.get());
    meetingsLook::showChosen(*end, &list == tvc.get());
    // isAppearing() decides whether the lists get appearance callbacks; when it is false, the
    // views are swapped without any.
    const bool onScreen = isAppearing();
    for (ProjectSideListVC* other : {fvc.get(), svc.get(), tvc.get()}) {
        // Lists never loaded, or not in a superview, are skipped. Testing isViewLoaded first keeps
        // view() from building their views.
        if (other == &list || !other->isViewLoaded() || !other->view()->superview())
            continue;
        if (onScreen)
            other->beginAppearanceTransition(false, false);
        other->view()->removeFromSuperview();
        if (onScreen)
            other->endAppearanceTransition();
    }
    // Choosing the list already shown returns here, after the button states have been set.
    if (list.isViewLoaded() && list.view()->superview() == backgroundview.get())
        return;
    // The first access to the list's view builds it, and its first page loads.
    list.view()->setFrame({0, 0, backgroundview->frame().width(), backgroundview->frame().height()});
    // The begin and end calls bracket addSubview, so the list hears it will appear before
    // insertion and that it did appear after.
    if (onScreen)
        list.beginAppearanceTransition(true, false);
    backgroundview->addSubview(list.view());
    if (onScreen)
        list.endAppearanceTransition();
}

void FAconference::thirdelegewithid(const std::string& meetingId)
{
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto editor = beizhuVC::create();
    editor->meetigID = meetingId;
    // Reached only after the server took the remark.
    editor->block = [weak = fnd::weakRef(this)](const std::string&) {
        auto self = weak.lock();
        if (!self)
            return;
        // Reloads only the ended list, the one that opened the editor, then confirms with a
        // message.
        self->tvc->reloadFirstPage();
        helperTool::showMessage("备注成功");
    };
    navigation->push(editor, true);
}

void FAconference::conanct2()
{
    openMeetingServiceChat(*this, true);
}
