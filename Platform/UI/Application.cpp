/*
 * Holds the single process-wide Application and drives the delegate's life-cycle calls, tracking
 * whether the app is active. URL opening and process exit go through replaceable function hooks.
 */
#include "UI/Application.h"

#include <cstdlib>
#include "Foundation/ProcessReset.h"

namespace ui {

Application& Application::shared()
{
    static Application application;
    // Registered on the first call to shared(), so a process reset returns the instance to a fresh
    // state.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("application", [] { application.reset(); });
    return application;
}

void Application::launch(const fnd::Value& options)
{
    // The local copy keeps the delegate alive if a call replaces it.
    std::shared_ptr<ApplicationDelegate> delegate = m_delegate;
    if (delegate)
        delegate->didFinishLaunchingWithOptions(*this, options);
    // Set between the two calls: the launch callback sees the app inactive, and didBecomeActive
    // sees it active.
    m_active = true;
    if (delegate)
        delegate->applicationDidBecomeActive(*this);
}

void Application::enterBackground()
{
    // A repeated call does nothing; enterForeground mirrors this guard.
    if (!m_active)
        return;
    std::shared_ptr<ApplicationDelegate> delegate = m_delegate;
    if (delegate)
        delegate->applicationWillResignActive(*this);
    m_active = false;
    if (delegate)
        delegate->applicationDidEnterBackground(*this);
}

void Application::enterForeground()
{
    if (m_active)
        return;
    std::shared_ptr<ApplicationDelegate> delegate = m_delegate;
    if (delegate)
        delegate->applicationWillEnterForeground(*this);
    m_active = true;
    if (delegate)
        delegate->applicationDidBecomeActive(*this);
}

void Application::terminate()
{
    if (std::shared_ptr<ApplicationDelegate> delegate = m_delegate)
        delegate->applicationWillTerminate(*this);
    m_active = false;
}

bool Application::openURL(const std::string& url)
{
    // An empty URL is neither recorded nor passed to the opener.
    if (url.empty())
        return false;
    m_openedURLs.push_back(url);
    // A copy: the opener may install another.
    std::function<bool(const std::string&)> opener = m_urlOpener;
    return opener ? opener(url) : true;
}

void Application::exit(int status)
{
    std::function<void(int)> handler = m_exitHandler;
    if (handler)
        handler(status);
    else
        std::exit(status);
}

void Application::reset()
{
    *this = Application();
}

} // namespace ui
