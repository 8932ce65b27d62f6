/*
 * Keeps a stack of screens under one navigation bar. m_stack holds the screens bottom to top, and
 * m_hidesBottomBar runs alongside it with one flag per screen. push(), pop(), popToRoot() and
 * popTo() change the stack and then call showTop(). showTop() swaps the top view in, runs
 * appearance transitions when this controller is appearing, refreshes the bar, and detaches popped
 * screens once the transition finishes. viewDidLayoutSubviews() places the bar, and puts the top
 * screen's view in the frame contentFrame() leaves for it.
 */
#include "UI/NavigationController.h"

#include <algorithm>
#include "UI/NavigationBar.h"
#include "UI/Screen.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/View.h"

namespace ui {

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root)
{
    auto navigation = std::shared_ptr<NavigationController>(new NavigationController());
    if (root) {
        // The root becomes a child at once, with a bottom-bar flag of false, so it is on the stack
        // before any view loads.
        navigation->addChildViewController(root);
        navigation->m_stack.push_back(std::move(root));
        navigation->m_hidesBottomBar.push_back(false);
    }
    return navigation;
}

NavigationController::NavigationController() : m_bar(NavigationBar::create()) {}

void NavigationController::loadView()
{
    auto container = View::create(Screen::main().bounds());
    container->setBackgroundColor(gfx::Color::white());
    setView(container);
    container->addSubview(m_bar);
    // Inserted at index 0 so it lies beneath the bar.
    if (ViewController* top = topViewController())
        container->insertSubview(top->view(), 0);
    navigationBarNeedsUpdate();
}

TabBarItem& NavigationController::tabBarItem()
{
    // The root screen's tab bar item stands for the whole stack.
    return m_stack.empty() ? ViewController::tabBarItem() : m_stack.front()->tabBarItem();
}

std::vector<ViewController*> NavigationController::childrenForAppearance() const
{
    // Only the top screen takes part in appearance callbacks.
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

bool NavigationController::isNavigationBarHidden() const
{
    return m_bar->isHidden();
}

// The animated flag is ignored. Hiding the bar changes the content frame, so relayout runs.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    if (m_bar->isHidden() == hidden)
        return;
    m_bar->setHidden(hidden);
    relayout();
}

bool NavigationController::hidesBottomBarForTopScreen() const
{
    return !m_hidesBottomBar.empty() && m_hidesBottomBar.back();
}

void NavigationController::push(std::shared_ptr<ViewController> controller, bool animated)
{
    // A screen that already has a parent, or is presented, is refused.
    if (!controller || controller->parentViewController() || controller->presentingViewController())
        return;
    // self keeps the controller alive until the method returns, whatever the callbacks below run.
    std::shared_ptr<ViewController> self = shared_from_this();
    // A transition still under way is completed first, so its callbacks fire before the stack
    // changes again.
    m_stackTransition.finishNow();
    std::shared_ptr<ViewController> leaving = m_stack.empty() ? nullptr : m_stack.back();
    bool hides = controller->hidesBottomBarWhenPushed();
    // Hiding is inherited: once a screen hides the bottom bar, every screen pushed above it does
    // too. Example: root false; pushing A with hidesBottomBarWhenPushed gives true; then pushing B
    // without it still gives true.
    if (leaving)
        hides = hides || m_hidesBottomBar.back() || leaving->hidesBottomBarWhenPushed();
    addChildViewController(controller);
    m_stack.push_back(controller);
    m_hidesBottomBar.push_back(hides);
    showTop(leaving, animated, {});
}

std::shared_ptr<ViewController> NavigationController::pop(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    // Popping is popTo the second screen from the top, so exactly one screen comes off and is
    // returned.
    std::vector<std::shared_ptr<ViewController>> popped = popTo(*m_stack[m_stack.size() - 2], animated);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRoot(bool animated)
{
    if (m_stack.empty())
        return {};
    return popTo(*m_stack.front(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popTo(const ViewController& controller, bool animated)
{
    auto found = std::find_if(m_stack.begin(), m_stack.end(), [&controller](const auto& entry) { return entry.get() == &controller; });
    // Nothing happens when the screen isn't on the stack or is already on top.
    if (found == m_stack.end() || found + 1 == m_stack.end())
        return {};
    std::shared_ptr<ViewController> self = shared_from_this();
    m_stackTransition.finishNow();
    std::shared_ptr<ViewController> leaving = m_stack.back();
    // Popped screens are listed bottom to top, so the leaving screen is the last of them.
    std::vector<std::shared_ptr<ViewController>> popped(found + 1, m_stack.end());
    size_t keep = static_cast<size_t>(found - m_stack.begin()) + 1;
    m_stack.resize(keep);
    m_hidesBottomBar.resize(keep);
    showTop(leaving, animated, popped);
    return popped;
}

void NavigationController::showTop(const std::shared_ptr<ViewController>& leaving, bool animated,
                                   std::vector<std::shared_ptr<ViewController>> popped)
{
    std::shared_ptr<ViewController> arriving = m_stack.back();
    // Views are swapped only once this controller's own view exists; before that, loadView()
    // inserts the top view itself.
    if (isViewLoaded()) {
        // The arriving screen's view loads before the leaving screen hears of it.
        arriving->loadViewIfNeeded();
        if (leaving && leaving->isViewLoaded())
            leaving->view()->removeFromSuperview();
        // Index 0 keeps the screen's view below the bar.
        view()->insertSubview(arriving->view(), 0);
    }
    // Appearance calls begin only when isAppearing() is true. Otherwise finish runs at once with
    // no appearance calls, and popped screens are detached immediately.
    bool showing = isAppearing();
    if (showing) {
        if (leaving)
            leaving->beginAppearanceTransition(false, animated);
        arriving->beginAppearanceTransition(true, animated);
    }
    navigationBarNeedsUpdate();
    // finish captures shared pointers, so the leaving and popped screens live until it has run.
    auto finish = [leaving, arriving, popped, showing] {
        if (showing) {
            if (leaving)
                leaving->endAppearanceTransition();
            arriving->endAppearanceTransition();
        }
        // Popped screens stay children (and keep navigationController()) until
        // their did-disappear has run.
        for (const auto& screen : popped)
            screen->removeFromParentViewController();
    };
    // While appearing, finish waits for m_stackTransition, whether or not the change is animated.
    if (showing)
        m_stackTransition.begin(animated, finish);
    else
        finish();
}

bool NavigationController::performBackSwipe()
{
    // Refused when interactive pop is off or only the root is left.
    if (!m_interactivePopEnabled || m_stack.size() < 2)
        return false;
    return pop(true) != nullptr;
}

void NavigationController::navigationBarNeedsUpdate()
{
    if (!isViewLoaded() || m_stack.empty())
        return;
    ViewController& top = *m_stack.back();
    std::optional<std::string> backTitle;
    // Only a screen above the root that doesn't hide its back button gets a back title. It takes
    // the title of the screen below's back item, or else that screen's own title.
    if (m_stack.size() > 1 && !top.navigationItem().hidesBackButton()) {
        NavigationItem& below = m_stack[m_stack.size() - 2]->navigationItem();
        backTitle = below.backBarButtonItem() ? below.backBarButtonItem()->title() : below.title();
    }
    // The back action holds the controller weakly, so the bar's button never keeps it alive.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    m_bar->showItem(&top.navigationItem(), backTitle, [weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
            self->pop(true);
    });
    relayout();
}

void NavigationController::relayout()
{
    // The tab bar is asked to update even when this view isn't loaded; only the layout below needs
    // the view.
    if (TabBarController* tabs = tabBarController())
        tabs->tabBarNeedsUpdate();
    if (!isViewLoaded())
        return;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

gfx::Rect NavigationController::contentFrame(const ViewController& controller)
{
    gfx::Rect area = view()->bounds();
    unsigned edges = controller.edgesForExtendedLayout();
    double top = 0;
    // Content starts below the bar unless the bar is hidden, or is translucent while the screen
    // extends under its top edge. Example: a visible translucent bar and a screen with RectEdgeTop
    // give top 0; the same screen under an opaque bar gets top 64.
    if (!m_bar->isHidden() && (!m_bar->isTranslucent() || !(edges & RectEdgeTop)))
        top = NavigationBar::kHeight;
    double bottom = area.height();
    TabBarController* tabs = tabBarController();
    // The same rule applies to a visible tab bar at the bottom, and the height never goes below
    // zero.
    if (tabs && tabs->isTabBarVisible() && (!tabs->tabBar().isTranslucent() || !(edges & RectEdgeBottom)))
        bottom -= TabBar::kHeight;
    return {0, top, area.width(), std::max(0.0, bottom - top)};
}

void NavigationController::viewDidLayoutSubviews()
{
    gfx::Rect area = view()->bounds();
    // The bar is re-framed to the full width at each layout, lying over the top of the content.
    m_bar->setFrame({0, 0, area.width(), NavigationBar::kHeight});
    // Only a loaded top view is placed; views below it were removed from the hierarchy by
    // showTop().
    if (ViewController* top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame(*top));
}

} // namespace ui
