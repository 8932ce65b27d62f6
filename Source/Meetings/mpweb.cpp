/*
 * Shows a web page for a meeting place across the whole view. The address is the title, `url` is
 * loaded once the view exists, and the back item pops this page from the navigation stack.
 */
#include "Meetings/mpweb.h"

#include "Core/BackNavigation.h"
#include "Foundation/Memory.h"
#include "Meetings/MeetingsLook.h"
#include "UI/NavigationController.h"

std::shared_ptr<mpweb> mpweb::create()
{
    return std::shared_ptr<mpweb>(new mpweb());
}

mpweb::mpweb()
{
    setHidesBottomBarWhenPushed(true);
}

void mpweb::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(dizhi);
    view()->addSubview(webview());
    webview()->loadRequest(url);
    setNaviBackItem(*this, fnd::weakMethod(this, &mpweb::back));
}

void mpweb::viewDidLayoutSubviews()
{
    webview()->setFrame(view()->bounds());
}

const std::shared_ptr<ui::WebView>& mpweb::webview()
{
    // The web view is created on the first call, sized to the view's bounds; viewDidLayoutSubviews
    // then keeps its frame matching the view whenever the view resizes.
    if (!m_webview) {
        m_webview = ui::WebView::create(view()->bounds());
        m_webview->setScalesPageToFit(true);
        m_webview->setUserInteractionEnabled(true);
        m_webview->setDelegate(fnd::weakRef(this));
    }
    return m_webview;
}

void mpweb::back()
{
    // Does nothing when the page is not on a navigation stack.
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}
