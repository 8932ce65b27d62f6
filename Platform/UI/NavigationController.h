#pragma once
#include <memory>
#include <vector>
#include "UI/PendingTransition.h"
#include "UI/ViewController.h"

// A stack of screens under one navigation bar. It owns the stack; only the top
// screen's view is in the view tree. A push or pop calls the leaving screen's
// viewWillDisappear and the arriving screen's viewWillAppear at once and the
// did-calls when the change finishes (see PendingTransition).
namespace ui {

class NavigationBar;

class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root);

    // A screen already on this stack (or elsewhere) is not pushed.
    void push(std::shared_ptr<ViewController> controller, bool animated);
    // The popped screen, or nullptr at the root.
    std::shared_ptr<ViewController> pop(bool animated);
    // Pops down to `controller` (nothing when it is not on the stack); returns the popped screens.
    std::vector<std::shared_ptr<ViewController>> popTo(const ViewController& controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRoot(bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    NavigationBar& navigationBar() { return *m_bar; }
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated);

    // The edge swipe that pops; refused while switched off or at the root.
    bool isInteractivePopGestureEnabled() const { return m_interactivePopEnabled; }
    void setInteractivePopGestureEnabled(bool enabled) { m_interactivePopEnabled = enabled; }
    // A back-swipe from the screen's edge; returns whether it popped.
    bool performBackSwipe();

    // Whether the tab bar stays out of sight for the top screen: it was pushed
    // by a screen that asked for that, or asks itself, or lies above one that did.
    bool hidesBottomBarForTopScreen() const;
    // A screen on the stack changed its navigation item or layout wishes.
    void navigationBarNeedsUpdate();

    // The tab bar shows the root screen's item.
    TabBarItem& tabBarItem() override;

protected:
    NavigationController();
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    void showTop(const std::shared_ptr<ViewController>& leaving, bool animated, std::vector<std::shared_ptr<ViewController>> popped);
    gfx::Rect contentFrame(const ViewController& controller);
    void relayout();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    // Per stack entry: whether the tab bar hides while that screen is on top.
    std::vector<bool> m_hidesBottomBar;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_interactivePopEnabled = true;
    PendingTransition m_stackTransition;
};

} // namespace ui
