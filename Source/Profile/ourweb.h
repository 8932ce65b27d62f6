#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"
#include "UI/WebView.h"

// "关于我们": the about page of the API server in a web view. Pushed by
// settings; the standard back button leaves it.
class ourweb : public ui::ViewController, public ui::WebViewDelegate {
public:
    static std::shared_ptr<ourweb> create();

    // The page's address; set before the view loads.
    std::string url;
    void setUrl(const std::string& address) { url = address; }

    // Made on first use: as large as the screen, this page as its delegate.
    const std::shared_ptr<ui::WebView>& webview();

protected:
    ourweb() = default;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::WebView> m_webview;
};
