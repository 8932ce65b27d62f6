/*
 * Shows the page at url in a screen-sized web view made on first use of webview(), with this
 * screen as its weakly held delegate.
 */
#include "Profile/ourweb.h"

#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "UI/View.h"

std::shared_ptr<ourweb> ourweb::create()
{
    return std::shared_ptr<ourweb>(new ourweb());
}

const std::shared_ptr<ui::WebView>& ourweb::webview()
{
    if (!m_webview) {
        m_webview = ui::WebView::create(screenBounds());
        m_webview->setName("webview");
        m_webview->setScalesPageToFit(true);
        m_webview->setUserInteractionEnabled(true);
        m_webview->setDelegate(fnd::weakRef(this));
    }
    return m_webview;
}

void ourweb::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("关于我们");
    // url is read once here; setting it after the view loads does not reload.
    webview()->loadRequest(url);
    view()->addSubview(webview());
}
