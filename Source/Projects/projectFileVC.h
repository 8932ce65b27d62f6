#pragma once
#include <memory>
#include <string>
#include "UI/ViewController.h"

class CustomButton;
namespace ui {
class ProgressView;
class WebView;
} // namespace ui

// A business plan kept on the phone: one square button, "下载后打开" with a
// progress bar below it until the plan is downloaded, then "打开", which
// shows the local copy. A plan counts as downloaded when the signed-in user's
// list ("%@BP") holds the project's name; a failed download is not recorded,
// leaves the button as it was and says "下载失败".
class projectFileVC : public ui::ViewController {
public:
    static std::shared_ptr<projectFileVC> create();

    void setBpUrl(const std::string& bpUrl) { m_bpUrl = bpUrl; }
    void setProjectName(const std::string& projectName) { m_projectName = projectName; }
    bool downloadX() const { return m_downloadX; }
    CustomButton& projectBp() const { return *m_projectBp; }
    // The bar while the plan is not downloaded; nullptr after.
    ui::ProgressView* progressView() const { return m_progressView.get(); }
    // The page of the local copy; nullptr until it is opened.
    ui::WebView* webview() const { return m_webview.get(); }

    void openProject(CustomButton& sender);

protected:
    projectFileVC() = default;
    void viewDidLoad() override;

private:
    std::string localName() const;
    void downloadEnded(bool downloaded);
    void showLocalCopy();

    std::string m_bpUrl;
    std::string m_projectName;
    bool m_downloadX = false;
    std::shared_ptr<CustomButton> m_projectBp;
    std::shared_ptr<ui::ProgressView> m_progressView;
    std::shared_ptr<ui::WebView> m_webview;
};
