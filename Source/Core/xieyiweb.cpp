/*
 * Shows the page at `url` in a screen-sized web view on a white background. The web view is built
 * on first use, so `url` must be set before the view loads.
 */
#include "Core/xieyiweb.h"

#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "UI/View.h"

std::shared_ptr<xieyiweb> xieyiweb::create()
{
    return std::shared_ptr<xieyiweb>(new xieyiweb());
}

const std::shared_ptr<ui::WebView>& xieyiweb::webView()
{
    // Built only once, so the two calls in viewDidLoad load and add the same view.
    if (!m_webView) {
        gfx::Rect screen = screenBounds();
        m_webView = ui::WebView::create({0, 0, screen.width(), screen.height()});
        m_webView->setScalesPageToFit(true);
        m_webView->setDelegate(fnd::strongRef(this));
        m_webView->setUserInteractionEnabled(true);
    }
    return m_webView;
}

void xieyiweb::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("用户协议");
    webView()->loadRequest(url);
    view()->addSubview(webView());
}
