/*
 * Shows one project's business plan from local storage, downloading it first when needed.
 * viewDidLoad checks whether the signed-in user already has the plan and titles the single button
 * to match. openProject either shows the stored file in a web view or starts a download through
 * DownLoadTool. The download's progress callback moves the bar, and its completion callback, on
 * success, records the plan and retitles the button. setBpUrl and setProjectName must run before
 * the view loads, since viewDidLoad and every later step read them.
 */
#include "Projects/projectFileVC.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Core/personLog.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Projects/BusinessPlanFiles.h"
#include "Projects/DownLoadTool.h"
#include "UI/ProgressView.h"
#include "UI/WebView.h"

namespace {

// Empty when no user is signed in.
std::string signedInUid()
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    return user ? user->uid : std::string();
}

} // namespace

std::shared_ptr<projectFileVC> projectFileVC::create()
{
    return std::shared_ptr<projectFileVC>(new projectFileVC());
}

void projectFileVC::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    m_downloadX = businessPlanFiles::isDownloaded(signedInUid(), m_projectName);
    const double side = screenWidth() / 2;
    m_projectBp = CustomButton::create(ui::ButtonType::Custom, {0, 0, side, side});
    m_projectBp->setCenter(view()->bounds().center());
    m_projectBp->setName("projectBp");
    m_projectBp->setBackgroundColor(HouseColors::actionOrange);
    m_projectBp->setTitleNormal(m_downloadX ? "打开" : "下载后打开");
    m_projectBp->setTitleColor(gfx::Color::white());
    m_projectBp->addTarget(fnd::weakRef(this), &projectFileVC::openProject);
    view()->addSubview(m_projectBp);
    if (!m_downloadX) {
        // Only a plan that is not yet downloaded gets the bar: 30 points under the button, inset
        // 30 on each side.
        m_progressView = ui::ProgressView::create({30, m_projectBp->frame().maxY() + 30, screenWidth() - 60, 30});
        m_progressView->setName("progressView");
        view()->addSubview(m_progressView);
    }
}

std::string projectFileVC::localName() const
{
    return businessPlanFiles::localName(signedInUid(), m_projectName, m_bpUrl).value_or("");
}

void projectFileVC::openProject(CustomButton&)
{
    if (m_downloadX) {
        showLocalCopy();
        return;
    }
    // Both callbacks hold the screen weakly, so a screen closed mid-download is not kept alive,
    // and its callbacks then do nothing.
    std::weak_ptr<projectFileVC> weak = fnd::weakRef(this);
    DownLoadTool::sharedownloadtask().downloadBeginWithUrl(
        m_bpUrl, localName(),
        [weak](double fraction) {
            auto self = weak.lock();
            if (self && self->m_progressView)
                self->m_progressView->setProgress(fraction);
        },
        [weak](bool downloaded) {
            if (auto self = weak.lock())
                self->downloadEnded(downloaded);
        });
}

void projectFileVC::downloadEnded(bool downloaded)
{
    // A failure leaves m_downloadX false, so the next tap downloads again.
    if (!downloaded) {
        if (m_progressView)
            m_progressView->setProgress(0);
        helperTool::showMessage("下载失败");
        return;
    }
    if (m_progressView) {
        m_progressView->removeFromSuperview();
        m_progressView.reset();
    }
    m_projectBp->setTitleNormal("打开");
    m_downloadX = true;
    businessPlanFiles::recordDownloaded(signedInUid(), m_projectName);
}

void projectFileVC::showLocalCopy()
{
    const std::string path = DownLoadTool::destinationPath(localName());
    // Reading is capped at kMaximumFileBytes; an unreadable file is logged and the page then shows
    // an empty string.
    fnd::FileRead file = fnd::readStoredFile(path, DownLoadTool::kMaximumFileBytes);
    if (!file.contents)
        fnd::log("plan file: cannot read " + path + ": " + file.problem);
    // The web view is made once and reused by later taps.
    if (!m_webview) {
        m_webview = ui::WebView::create(view()->bounds());
        m_webview->setScalesPageToFit(true);
        m_webview->setName("webview");
        view()->addSubview(m_webview);
    }
    m_webview->loadHTMLString(file.contents.value_or(""), "file://" + path);
}
