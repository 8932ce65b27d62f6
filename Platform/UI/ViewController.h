#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "UI/NavigationItem.h"
#include "UI/PendingTransition.h"
#include "UI/Responder.h"
#include "UI/TabBarItem.h"

// A screen: it owns its view, made on first use (loadView, then viewDidLoad),
// and gets the appearance calls in the platform's order as it is pushed,
// popped, presented, dismissed or its tab is switched. Containers own their
// children; parentViewController(), navigationController(), tabBarController()
// and presentingViewController() are plain pointers cleared on removal.
namespace ui {

class NavigationController;
class TabBarController;
class View;
class Window;

// Which edges a screen's view extends under the bars (a bit set).
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8, RectEdgeAll = 15 };
// Full screen covers the presenter, which disappears; over full screen (alerts)
// leaves it showing underneath.
enum class ModalPresentationStyle { FullScreen, OverFullScreen };

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    static std::shared_ptr<ViewController> create();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return static_cast<bool>(m_view); }
    void loadViewIfNeeded();

    const std::string& title() const { return m_title; }
    // Also the navigation item's and the tab item's title, as on the phone.
    void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return m_navigationItem; }
    virtual TabBarItem& tabBarItem() { return m_tabBarItem; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    // Read when a screen is pushed: on the pushed screen, or on the screen that pushes.
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }
    unsigned edgesForExtendedLayout() const { return m_edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(unsigned edges);
    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }

    ViewController* parentViewController() const { return m_parent; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    // The nearest container of that kind above this screen, or nullptr.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    ViewController* presentingViewController() const { return m_presenting; }
    ViewController* presentedViewController() const { return m_presented.get(); }
    // Presents over whatever is presented already. `completion` runs once the
    // presented screen has appeared. A screen not in a window presents nothing.
    void present(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presents, or, with nothing presented, this
    // screen itself (also from a child of a presented container). Everything
    // presented above goes too. `completion` runs after the dismissal.
    void dismiss(bool animated, std::function<void()> completion = {});

    // The appearance calls, forwarded to the children that show. Containers
    // and the window drive them; calling either twice in a row does nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

    Responder* nextResponder() const override;

protected:
    ViewController();

    virtual void loadView();
    void setView(std::shared_ptr<View> view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // The children that share this controller's appearance (the top of a
    // navigation stack, the selected tab); by default those whose views show
    // inside this controller's view.
    virtual std::vector<ViewController*> childrenForAppearance() const;
    // Called when this controller's own navigation or tab item changed.
    virtual void barItemsDidChange();
    // A controller may hold its presentation back (an alert while another is
    // up) and present itself later; true means it took the request over.
    virtual bool deferPresentation(ViewController&, bool, std::function<void()>&) { return false; }
    // The transition that present and dismiss leave pending.
    PendingTransition& pendingTransition() { return m_transition; }

private:
    friend class View;
    friend class Window;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController* presentationHost();
    void presentNow(std::shared_ptr<ViewController> controller, Window& window, bool animated,
                    std::function<void()> completion);
    void dismissPresented(bool animated, std::function<void()> completion);
    // Takes down everything this controller presents without appearance calls
    // (its window is replacing it).
    void detachPresentations();

    std::shared_ptr<View> m_view;
    std::string m_title;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBarWhenPushed = false;
    unsigned m_edgesForExtendedLayout = RectEdgeAll;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ViewController* m_parent = nullptr;
    std::vector<std::shared_ptr<ViewController>> m_children;
    ViewController* m_presenting = nullptr;
    std::shared_ptr<ViewController> m_presented;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    PendingTransition m_transition;
};

} // namespace ui
