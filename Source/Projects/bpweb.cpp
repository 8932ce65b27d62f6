/*
 * Shows a project's business plan in a web view made on first access. The constructor hides the
 * tab bar for the push, and viewDidLoad loads the address and sets the title once. Each layout
 * pass then sizes the page to the view.
 */
#include "Projects/bpweb.h"

#include "Core/ScreenSize.h"
#include "UI/View.h"
#include "UI/WebView.h"

std::shared_ptr<bpweb> bpweb::create()
{
    return std::shared_ptr<bpweb>(new bpweb());
}

bpweb::bpweb()
{
    // This is set at construction so that it already holds when the controller is pushed.
    setHidesBottomBarWhenPushed(true);
}

ui::WebView& bpweb::webView()
{
    if (!m_webView) {
        // The page starts at the whole screen's bounds; viewDidLayoutSubviews later sets it to the
        // view's bounds.
        m_webView = ui::WebView::create(screenBounds());
        m_webView->setScalesPageToFit(true);
        m_webView->setUserInteractionEnabled(true);
        m_webView->setName("webView");
    }
    return *m_webView;
}

void bpweb::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    webView().loadRequest(m_bpurl);
    view()->addSubview(m_webView);
    setTitle(m_bpname);
}

void bpweb::viewDidLayoutSubviews()
{
    // The page fills what the bars leave, so its end can be scrolled into view.
    webView().setFrame(view()->bounds());
}
