#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"

namespace ui {
class WebView;
}

// A project's business plan: the page at its `bpUrl`, titled with the
// project's name, the tab bar out of sight while it shows. The address is
// taken as given, without escaping: one that is no address leaves the page
// empty, without a message.
class bpweb : public ui::ViewController {
public:
    static std::shared_ptr<bpweb> create();

    void setBpurl(const std::string& bpurl) { m_bpurl = bpurl; }
    const std::string& bpurl() const { return m_bpurl; }
    void setBpname(const std::string& bpname) { m_bpname = bpname; }
    const std::string& bpname() const { return m_bpname; }
    ui::WebView& webView();

protected:
    bpweb();
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::string m_bpurl;
    std::string m_bpname;
    std::shared_ptr<ui::WebView> m_webView;
};
