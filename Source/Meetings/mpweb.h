#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"
#include "UI/WebView.h"

// The map service's navigation page to a meeting place, titled with the
// meeting's address. It hides the tab bar while it is on the stack, so the
// tab bar comes back however it is left (its back button or a swipe).
class mpweb : public ui::ViewController, public ui::WebViewDelegate {
public:
    static std::shared_ptr<mpweb> create();

    // Set before the push.
    std::string url;
    std::string dizhi;

    // Made on first use: the whole view, pages scaled to fit.
    const std::shared_ptr<ui::WebView>& webview();
    void back();

protected:
    mpweb();
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<ui::WebView> m_webview;
};
