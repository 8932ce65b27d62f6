#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"
#include "UI/WebView.h"

// "用户协议": the user agreement, a page of the API server, in a web view.
// Pushed by the verification form; the navigation controller's own back
// button leaves it.
class xieyiweb : public ui::ViewController, public ui::WebViewDelegate {
public:
    static std::shared_ptr<xieyiweb> create();

    // The page's address; set before the view loads.
    std::string url;

    // Made on first use: the whole screen, this page as its delegate.
    const std::shared_ptr<ui::WebView>& webView();

protected:
    xieyiweb() = default;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::WebView> m_webView;
};
