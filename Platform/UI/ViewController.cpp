/*
 * Runs a screen's life: its view made on first use, its children, its appearance calls and the
 * screens it presents. Ownership goes downward through shared pointers (children, the presented
 * screen, the view); the links back up are plain pointers that the destructor and the removal
 * paths clear. beginAppearanceTransition calls viewWill* and passes the call to
 * childrenForAppearance(); endAppearanceTransition calls viewDid* and passes the call to every
 * child. present() finds the topmost host, and presentNow() adds the new view to the window and
 * starts both transitions; the pending transition's callback ends them. dismissPresented()
 * reverses this for the whole chain above.
 */
#include "UI/ViewController.h"

#include <algorithm>
#include "Foundation/Log.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TabBarController.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace ui {

std::shared_ptr<ViewController> ViewController::create()
{
    return std::shared_ptr<ViewController>(new ViewController());
}

// Each item runs this callback when it changes, which lets the containers above redraw their bars.
ViewController::ViewController()
    : m_navigationItem([this] { barItemsDidChange(); })
    , m_tabBarItem([this] { barItemsDidChange(); })
{
}

// Clears the back links held by children, the presented screen and the view, so none of them
// points at this controller once it is gone.
ViewController::~ViewController()
{
    for (const auto& child : m_children)
        child->m_parent = nullptr;
    if (m_presented)
        m_presented->m_presenting = nullptr;
    if (m_view)
        m_view->m_viewController = nullptr;
}

const std::shared_ptr<View>& ViewController::view()
{
    loadViewIfNeeded();
    return m_view;
}

void ViewController::loadViewIfNeeded()
{
    if (m_view)
        return;
    loadView();
    // An overriding loadView() that sets no view falls back to the base one (a white view the size
    // of the main screen), so viewDidLoad() runs with a view set.
    if (!m_view)
        ViewController::loadView();
    viewDidLoad();
}

void ViewController::loadView()
{
    auto view = View::create(Screen::main().bounds());
    view->setBackgroundColor(gfx::Color::white());
    setView(std::move(view));
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The old view stops naming this controller as its viewController().
    if (m_view)
        m_view->m_viewController = nullptr;
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = this;
}

void ViewController::setTitle(const std::string& title)
{
    m_title = title;
    m_navigationItem.setTitle(title);
    tabBarItem().setTitle(title);
}

void ViewController::setEdgesForExtendedLayout(unsigned edges)
{
    m_edgesForExtendedLayout = edges;
    if (NavigationController* navigation = navigationController())
        navigation->navigationBarNeedsUpdate();
}

void ViewController::barItemsDidChange()
{
    if (NavigationController* navigation = navigationController())
        navigation->navigationBarNeedsUpdate();
    if (TabBarController* tabs = tabBarController())
        tabs->tabBarNeedsUpdate();
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    // Null, this controller itself and a current child are ignored; a child of another parent
    // leaves that parent first.
    if (!child || child.get() == this || child->m_parent == this)
        return;
    child->removeFromParentViewController();
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    // Erasing from the parent's vector may drop the last owner of this controller; the local
    // pointer keeps it alive until m_parent is cleared.
    std::shared_ptr<ViewController> protect = shared_from_this();
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; }),
                   siblings.end());
    m_parent = nullptr;
}

NavigationController* ViewController::navigationController() const
{
    // Only the parent chain is walked, not the presenter, so a presented screen outside any
    // container gets nullptr.
    for (ViewController* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (auto* navigation = dynamic_cast<NavigationController*>(ancestor))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (auto* tabs = dynamic_cast<TabBarController*>(ancestor))
            return tabs;
    }
    return nullptr;
}

std::vector<ViewController*> ViewController::childrenForAppearance() const
{
    std::vector<ViewController*> showing;
    for (const auto& child : m_children) {
        // A child counts only when both views are loaded and the child's view lies inside this
        // controller's view.
        if (m_view && child->m_view && child->m_view->isDescendantOf(*m_view))
            showing.push_back(child.get());
    }
    return showing;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // The overridden viewWill* calls may remove this controller from its owner; this keeps it
    // alive until the children are reached.
    std::shared_ptr<ViewController> protect = shared_from_this();
    if (appearing) {
        // If the screen is already Appearing or Appeared, the call returns before any child is
        // visited.
        if (isAppearing())
            return;
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (!isAppearing())
            return;
        m_appearance = Appearance::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    std::shared_ptr<ViewController> protect = shared_from_this();
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    }
    // A copy: the calls above may change the children. Children not in a
    // transition ignore the call.
    const auto children = m_children;
    for (const auto& child : children)
        child->endAppearanceTransition();
}

Responder* ViewController::nextResponder() const
{
    // After the controller in the chain comes whatever holds its view.
    return m_view ? m_view->superview() : nullptr;
}

ViewController* ViewController::presentationHost()
{
    // For example, a child of a navigation controller that presents A, which presents B, gets B as
    // its host, so the new screen goes over both.
    ViewController* host = this;
    while (host->m_parent)
        host = host->m_parent;
    while (host->m_presented)
        host = host->m_presented.get();
    return host;
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion)
{
    // Null, an already presented screen, a contained screen and this screen itself are refused.
    if (!controller || controller->m_presenting || controller->m_parent || controller.get() == this)
        return;
    ViewController* host = presentationHost();
    Window* window = host->isViewLoaded() ? host->m_view->window() : nullptr;
    if (!window) {
        fnd::log("present: the presenting screen is not in a window; nothing presented");
        return;
    }
    // When the controller takes the request over, nothing more happens here; it gets the
    // completion by reference and may move it out.
    if (controller->deferPresentation(*this, animated, completion))
        return;
    host->presentNow(std::move(controller), *window, animated, std::move(completion));
}

void ViewController::presentNow(std::shared_ptr<ViewController> controller, Window& window, bool animated,
                                std::function<void()> completion)
{
    std::shared_ptr<ViewController> self = shared_from_this();
    m_presented = controller;
    controller->m_presenting = this;
    // view() loads the presented view if needed; it fills the window and is added on top.
    controller->view()->setFrame(window.bounds());
    window.addSubview(controller->view());
    std::shared_ptr<ViewController> covered;
    // The host that disappears is this host, not the screen that called present(); OverFullScreen
    // leaves it with no appearance calls.
    if (controller->m_modalPresentationStyle == ModalPresentationStyle::FullScreen)
        covered = self;
    if (covered)
        covered->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // The callback holds shared pointers, so both screens outlive the wait for the transition.
    m_transition.begin(animated, [covered, controller, completion = std::move(completion)] {
        if (covered)
            covered->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    // With nothing above and no presenter, the call climbs to the parent, so a child of a
    // presented container dismisses that container.
    if (m_presented)
        dismissPresented(animated, std::move(completion));
    else if (m_presenting)
        m_presenting->dismissPresented(animated, std::move(completion));
    else if (m_parent)
        m_parent->dismiss(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    std::shared_ptr<ViewController> self = shared_from_this();
    std::vector<std::shared_ptr<ViewController>> chain;
    // If this presents A and A presents B, the chain is [A, B]. Callers reach here only when
    // m_presented is set, so front() exists.
    for (auto presented = m_presented; presented; presented = presented->m_presented)
        chain.push_back(presented);
    // Only the style of the nearest presented screen decides whether this screen appears again.
    bool uncovers = chain.front()->m_modalPresentationStyle == ModalPresentationStyle::FullScreen;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->m_view)
            (*it)->m_view->removeFromSuperview();
    }
    // Only the topmost screen is sent disappearance calls.
    chain.back()->beginAppearanceTransition(false, animated);
    if (uncovers)
        beginAppearanceTransition(true, animated);
    // This is cleared at once, so a later present() can pick this screen as its host. The chain
    // keeps the screens alive until the callback runs.
    m_presented.reset();
    m_transition.begin(animated, [self, chain, uncovers, completion = std::move(completion)] {
        chain.back()->endAppearanceTransition();
        if (uncovers)
            self->endAppearanceTransition();
        // Clearing each link drops the hold that each screen has on the next one in the chain.
        for (const auto& presented : chain) {
            presented->m_presenting = nullptr;
            presented->m_presented.reset();
        }
        if (completion)
            completion();
    });
}

void ViewController::detachPresentations()
{
    // This is the same walk as in dismissPresented(). It has no appearance calls and no
    // transition: each view leaves its window and its back link is cleared.
    for (auto presented = m_presented; presented; presented = presented->m_presented) {
        if (presented->m_view)
            presented->m_view->removeFromSuperview();
        presented->m_presenting = nullptr;
    }
    m_presented.reset();
}

} // namespace ui
