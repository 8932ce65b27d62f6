/*
 * Drives view controllers in a 375 by 667 window under a virtual clock and checks the order of
 * their life-cycle calls through pushes, pops, tab switches, presentations and dismissals. It also
 * checks layout under the bars, tab bar visibility, and the release of screens when the root is
 * replaced. Each RecordingScreen appends its name and the call to the fixture's Log, and take
 * hands the calls so far to the test and empties the log. In these tests an animated change ends
 * 0.3 seconds of clock time after it starts, and even an unanimated one ends only when the clock
 * advances or drains.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/View.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

namespace {

using Log = std::vector<std::string>;

// A screen that writes its life-cycle calls into a shared log.
class RecordingScreen : public ui::ViewController {
public:
    // The constructor is protected, so every screen comes from here already owned by the
    // shared_ptr that push, present and the window take.
    static std::shared_ptr<RecordingScreen> create(const std::string& name, Log& log)
    {
        return std::shared_ptr<RecordingScreen>(new RecordingScreen(name, log));
    }

protected:
    RecordingScreen(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    void viewDidLoad() override { m_log.push_back(m_name + " load"); }
    void viewWillAppear(bool) override { m_log.push_back(m_name + " will appear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + " did appear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + " will disappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + " did disappear"); }

private:
    std::string m_name;
    // Holds a reference, so the log must outlive every screen that records into it.
    Log& m_log;
};

class UIScreenTest : public VirtualClockTest {
protected:
    // Shows `root` in the window and forgets the calls that took.
    void show(std::shared_ptr<ui::ViewController> root)
    {
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        // One second lets the first appearance finish; clearing the log then leaves each test only
        // the calls it sets off.
        clock->advance(1);
        log.clear();
    }
    Log take()
    {
        // A moved-from vector is valid but unspecified, so it is cleared before new calls go in.
        Log taken = std::move(log);
        log.clear();
        return taken;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    Log log;
};

} // namespace

TEST_F(UIScreenTest, PushAndPopRunTheAppearanceCallsInOrder)
{
    auto first = RecordingScreen::create("A", log);
    auto navigation = ui::NavigationController::create(first);
    show(navigation);
    auto second = RecordingScreen::create("B", log);

    // The load and will-calls come at once; the did-calls come only when 0.3 seconds have passed,
    // as the advances of 0.29 and 0.01 show.
    navigation->push(second, true);
    EXPECT_EQ(take(), (Log{"B load", "A will disappear", "B will appear"}));
    clock->advance(0.29);
    EXPECT_EQ(take(), Log{});
    clock->advance(0.01);
    EXPECT_EQ(take(), (Log{"A did disappear", "B did appear"}));

    navigation->pop(false);
    EXPECT_EQ(take(), (Log{"B will disappear", "A will appear"}));
    // Without animation the change still finishes after the current event.
    EXPECT_EQ(second->navigationController(), navigation.get());
    clock->drain();
    EXPECT_EQ(take(), (Log{"B did disappear", "A did appear"}));
    // Only when the pop finishes does the popped screen lose its navigation controller and the
    // stack shrink to the root.
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(UIScreenTest, QuickPushesFinishTheEarlierChangeFirst)
{
    auto navigation = ui::NavigationController::create(RecordingScreen::create("A", log));
    show(navigation);
    navigation->push(RecordingScreen::create("B", log), true);
    // This push comes while the first is still animating; the log shows B did appear before C even
    // loads.
    navigation->push(RecordingScreen::create("C", log), true);
    clock->advance(1);
    EXPECT_EQ(take(), (Log{"B load", "A will disappear", "B will appear", "A did disappear", "B did appear", "C load",
                           "B will disappear", "C will appear", "B did disappear", "C did appear"}));
}

TEST_F(UIScreenTest, PopToRunsCallsForTheTopAndTheTargetOnly)
{
    auto root = RecordingScreen::create("A", log);
    auto navigation = ui::NavigationController::create(root);
    show(navigation);
    auto middle = RecordingScreen::create("B", log);
    navigation->push(middle, false);
    navigation->push(RecordingScreen::create("C", log), false);
    clock->advance(1);
    take();

    // Popping from three screens returns the two removed, but only the top (C) and the target (A)
    // get appearance calls; B, never on screen, gets none.
    auto popped = navigation->popToRoot(true);
    clock->advance(1);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(take(), (Log{"C will disappear", "A will appear", "C did disappear", "A did appear"}));
    EXPECT_EQ(middle->navigationController(), nullptr);
    // B has left the stack, so popping to it removes nothing.
    EXPECT_TRUE(navigation->popTo(*middle, true).empty());
}

TEST_F(UIScreenTest, BackButtonPopsAndBackSwipeIsRefusedWhenSwitchedOff)
{
    auto root = RecordingScreen::create("A", log);
    // The back item is set on the root but appears as the back button on the pushed screen's bar.
    root->navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    auto navigation = ui::NavigationController::create(root);
    show(navigation);
    auto detail = RecordingScreen::create("B", log);
    navigation->push(detail, false);
    clock->advance(1);

    ui::View* back = window->viewNamed(ui::NavigationBar::kBackButtonName);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->visibleText(), "<"); // the back item's empty title
    // Taps the button's centre in window coordinates, as a finger would; at the root no back
    // button remains.
    ui::DriverAccess::tap(*window, back->convertToWindow(back->bounds()).center());
    clock->advance(1);
    EXPECT_EQ(navigation->topViewController(), root.get());
    EXPECT_EQ(window->viewNamed(ui::NavigationBar::kBackButtonName), nullptr);

    navigation->push(detail, false);
    // With the gesture off, the swipe returns false and the stack is unchanged.
    navigation->setInteractivePopGestureEnabled(false);
    EXPECT_FALSE(navigation->performBackSwipe());
    EXPECT_EQ(navigation->topViewController(), detail.get());
    navigation->setInteractivePopGestureEnabled(true);
    EXPECT_TRUE(navigation->performBackSwipe());
    EXPECT_EQ(navigation->topViewController(), root.get());
    EXPECT_FALSE(navigation->performBackSwipe()); // nothing below the root
}

TEST_F(UIScreenTest, ScreensStartBelowTheBarUnlessTheyExtendUnderATranslucentOne)
{
    struct Case {
        const char* name;
        unsigned edges;
        bool translucent;
        bool barHidden;
        double top;
    };
    // top is where the view starts: 64 below a shown bar, or 0 when the screen extends under a
    // translucent bar or the bar is hidden. Height is 667 less top, so 603 below an opaque bar.
    const Case cases[] = {
        {"extends under a translucent bar", ui::RectEdgeAll, true, false, 0},
        {"edges none", ui::RectEdgeNone, true, false, 64},
        {"opaque bar", ui::RectEdgeAll, false, false, 64},
        {"bar hidden", ui::RectEdgeNone, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = RecordingScreen::create("A", log);
        screen->setEdgesForExtendedLayout(c.edges);
        auto navigation = ui::NavigationController::create(screen);
        navigation->navigationBar().setTranslucent(c.translucent);
        navigation->setNavigationBarHidden(c.barHidden, false);
        show(navigation);
        EXPECT_EQ(screen->view()->frame(), gfx::Rect(0, c.top, 375, 667 - c.top));
    }
}

TEST_F(UIScreenTest, TabBarHidesWhileAPushedScreenAsksAndReturnsAfterThePop)
{
    auto home = RecordingScreen::create("home", log);
    auto homeNavigation = ui::NavigationController::create(home);
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({homeNavigation, ui::NavigationController::create(RecordingScreen::create("meetings", log))});
    show(tabs);
    EXPECT_TRUE(tabs->isTabBarVisible());

    // The pushed screen's own flag.
    auto chat = RecordingScreen::create("chat", log);
    // The pushed screen's flag keeps the bar hidden even with a further screen above it; the
    // hidden bar sits at or below the window's bottom edge.
    chat->setHidesBottomBarWhenPushed(true);
    homeNavigation->push(chat, false);
    EXPECT_FALSE(tabs->isTabBarVisible());
    EXPECT_GE(tabs->tabBar().frame().y(), 667); // out of sight, so it takes no tap
    auto deeper = RecordingScreen::create("deeper", log);
    homeNavigation->push(deeper, false);
    EXPECT_FALSE(tabs->isTabBarVisible());
    homeNavigation->popToRoot(false);
    EXPECT_TRUE(tabs->isTabBarVisible());
    // Back at the root the bar sits flush with the bottom, at y = 667 - kHeight.
    EXPECT_EQ(tabs->tabBar().frame().y(), 667 - ui::TabBar::kHeight);

    // The opener's flag, set around the push: the pushed screen hides the bar,
    // and the opener has it back when the user returns.
    home->setHidesBottomBarWhenPushed(true);
    homeNavigation->push(RecordingScreen::create("detail", log), false);
    // Clearing the opener's flag right after the push leaves the bar hidden, so the flag is read
    // at push time.
    home->setHidesBottomBarWhenPushed(false);
    EXPECT_FALSE(tabs->isTabBarVisible());
    homeNavigation->pop(false);
    EXPECT_TRUE(tabs->isTabBarVisible());

    // A screen's own choice to hide the bar stays until it says otherwise.
    tabs->tabBar().setHidden(true);
    homeNavigation->push(RecordingScreen::create("plain", log), false);
    homeNavigation->pop(false);
    EXPECT_FALSE(tabs->isTabBarVisible());
}

TEST_F(UIScreenTest, TabsLoadWhenFirstShownAndSwitchWithAppearanceCalls)
{
    auto projects = RecordingScreen::create("projects", log);
    auto messages = RecordingScreen::create("messages", log);
    messages->tabBarItem().setTitle("消息");
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({ui::NavigationController::create(projects), ui::NavigationController::create(messages)});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    clock->advance(1);
    // Only the selected tab's root loads at launch; the other screen stays unloaded until its tab
    // is shown.
    EXPECT_EQ(take(), (Log{"projects load", "projects will appear", "projects did appear"}));
    EXPECT_FALSE(messages->isViewLoaded());

    ui::View* tab = window->viewWithVisibleText("消息");
    ASSERT_NE(tab, nullptr);
    // The tab is found by its title and tapped at its centre. The new screen loads before the old
    // one's will-disappear.
    ui::DriverAccess::tap(*window, tab->convertToWindow(tab->bounds()).center());
    clock->drain();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(take(), (Log{"messages load", "projects will disappear", "messages will appear", "projects did disappear",
                           "messages did appear"}));
    // The tab bar shows the root screen's item, badge included.
    messages->tabBarItem().setBadgeValue("3");
    EXPECT_EQ(tabs->tabBar().items().at(1)->badgeValue(), "3");
}

TEST_F(UIScreenTest, ReplacingTheRootReleasesEveryOldScreen)
{
    auto first = RecordingScreen::create("A", log);
    auto navigation = ui::NavigationController::create(first);
    show(navigation);
    auto pushed = RecordingScreen::create("B", log);
    navigation->push(pushed, true);
    auto modal = RecordingScreen::create("M", log);
    pushed->present(modal, true);
    // Weak pointers watch all four screens, and the strong locals are then dropped. The push and
    // the presentation are both still animating when the root is replaced.
    std::weak_ptr<ui::ViewController> gone[] = {first, navigation, pushed, modal};
    first.reset();
    navigation.reset();
    pushed.reset();
    modal.reset();

    window->setRootViewController(RecordingScreen::create("login", log));
    clock->advance(1);
    for (const auto& screen : gone)
        EXPECT_TRUE(screen.expired());
    // Only the new root's view is left, so the modal's view went with the rest.
    EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(UIScreenTest, ReplacingTheRootFromAButtonOfTheOldScreenReleasesIt)
{
    auto settings = RecordingScreen::create("settings", log);
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({ui::NavigationController::create(settings)});
    show(tabs);
    auto signOut = ui::Button::create(ui::ButtonType::Custom, {20, 300, 200, 44});
    signOut->setTitle("退出登录");
    settings->view()->addSubview(signOut);
    std::weak_ptr<ui::ViewController> weakSettings = settings;
    std::weak_ptr<ui::ViewController> weakTabs = tabs;
    std::string afterReplacement;
    // The handler replaces the root in the middle of its own tap. Locking weakSettings keeps the
    // old screen alive to the end of the handler, so sender can still be read. The old screens are
    // released only after the handler returns and the clock advances.
    signOut->addAction([this, weakSettings, &afterReplacement](ui::Button& sender) {
        auto self = weakSettings.lock();
        window->setRootViewController(ui::NavigationController::create(RecordingScreen::create("login", log)));
        // The handler goes on after the replacement (the messaging log-out).
        afterReplacement = sender.currentTitle() + (self ? " still here" : "");
    });
    settings.reset();
    tabs.reset();

    ui::DriverAccess::tap(*window, {100, 320});
    clock->advance(1);

    EXPECT_EQ(afterReplacement, "退出登录 still here");
    EXPECT_TRUE(weakSettings.expired());
    EXPECT_TRUE(weakTabs.expired());
}

TEST_F(UIScreenTest, DismissalCompletionRunsAfterTheDismissal)
{
    auto form = RecordingScreen::create("form", log);
    show(ui::NavigationController::create(form));
    auto picker = RecordingScreen::create("picker", log);
    bool presented = false;
    // The completion runs only after the animation, never inside present.
    form->present(picker, true, [&presented] { presented = true; });
    EXPECT_FALSE(presented);
    clock->advance(0.3);
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"picker load", "form will disappear", "picker will appear", "form did disappear",
                           "picker did appear"}));
    // The form sits in a navigation controller, and that container, not the form, presents the
    // picker.
    EXPECT_EQ(picker->presentingViewController(), form->navigationController());

    Log seenByCompletion;
    picker->dismiss(true, [&] {
        seenByCompletion = log;
        seenByCompletion.push_back(form->presentedViewController() ? "still presenting" : "nothing presented");
    });
    // Not inside the dismiss call, not before the animation ends.
    EXPECT_TRUE(seenByCompletion.empty());
    clock->advance(0.3);
    // By then all four dismissal calls are made and nothing is presented.
    EXPECT_EQ(seenByCompletion, (Log{"picker will disappear", "form will appear", "picker did disappear",
                                     "form did appear", "nothing presented"}));
    EXPECT_EQ(picker->presentingViewController(), nullptr);
}

TEST_F(UIScreenTest, PresentingWhilePresentingStacksOnTop)
{
    auto base = RecordingScreen::create("base", log);
    show(base);
    auto first = RecordingScreen::create("first", log);
    auto second = RecordingScreen::create("second", log);
    base->present(first, false);
    // base is already presenting first, so second goes on top of first and its view becomes the
    // last window subview.
    base->present(second, false);
    clock->drain();
    EXPECT_EQ(first->presentedViewController(), second.get());
    EXPECT_EQ(window->subviews().back(), second->view());

    // Dismissing from the base takes the whole stack down.
    base->dismiss(false);
    // Draining finishes the dismissal of both, leaving only base's view and second no longer
    // appearing.
    clock->drain();
    EXPECT_EQ(base->presentedViewController(), nullptr);
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_FALSE(second->isAppearing());
}
