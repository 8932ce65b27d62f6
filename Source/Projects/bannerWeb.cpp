/*
 * Shows a banner's link in a web view that is made on first access at full-screen size. Loading
 * the view loads the stored address, sets the title to the name and makes the back item pop the
 * page.
 */
#include "Projects/bannerWeb.h"

#include "Core/BackNavigation.h"
#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "UI/NavigationController.h"
#include "UI/View.h"
#include "UI/WebView.h"

std::shared_ptr<bannerWeb> bannerWeb::create()
{
    return std::shared_ptr<bannerWeb>(new bannerWeb());
}

ui::WebView& bannerWeb::webView()
{
    if (!m_webView) {
        m_webView = ui::WebView::create({0, 0, screenWidth(), screenHeight()});
        m_webView->setScalesPageToFit(true);
        m_webView->setName("webView");
    }
    return *m_webView;
}

void bannerWeb::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    // The address is read only here, so a setUrl after the view has loaded changes nothing on the
    // page.
    webView().loadRequest(m_url);
    view()->addSubview(m_webView);
    setTitle(m_name);
    setNaviBackItem(*this, fnd::weakMethod(this, &bannerWeb::back));
}

void bannerWeb::back()
{
    // Without a navigation controller, back does nothing.
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}
