#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"

namespace ui {
class WebView;
}

// The in-app page of a banner: its link under its name, with the "navi返回"
// back item. The address is taken as given, without escaping: one that is no
// address leaves the page empty.
class bannerWeb : public ui::ViewController {
public:
    static std::shared_ptr<bannerWeb> create();

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& url() const { return m_url; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& name() const { return m_name; }
    ui::WebView& webView();

    // Pops the page, animated; the tab bar shows again with the list below.
    void back();

protected:
    bannerWeb() = default;
    void viewDidLoad() override;

private:
    std::string m_url;
    std::string m_name;
    std::shared_ptr<ui::WebView> m_webView;
};
