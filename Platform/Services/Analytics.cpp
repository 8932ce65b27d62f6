/*
 * Keeps the application's one analytics client, which records named events both in memory and in a
 * log file. The shared instance is a function-local static, registered once with process reset,
 * which replaces it with a fresh client. start() stores the key that event() requires. Each event
 * is stamped with the clock's time and the current account, appended as one JSON line through
 * appendToLog(), and then kept in a deque trimmed to the newest kAnalyticsMemoryLimit.
 */
#include "Services/Analytics.h"

#include "Foundation/Clock.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/Value.h"

namespace svc {

Analytics& Analytics::shared()
{
    static Analytics analytics;
    // The reset hook is added only on the first call, and it assigns a fresh client into the same
    // object, so references returned earlier stay good.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("analytics", [] { analytics = Analytics(); });
    return analytics;
}

std::string Analytics::logFilePath() { return fnd::Paths::root() + "/analytics.log"; }

// A later call with a non-empty key replaces the key. An empty key returns early and leaves any
// earlier key standing.
void Analytics::start(const std::string& appKey, int, const std::optional<std::string>&)
{
    if (appKey.empty()) {
        fnd::log("analytics: not started: the application key is empty");
        return;
    }
    m_appKey = appKey;
}

void Analytics::profileSignIn(const std::string& account) { m_account = account; }

void Analytics::profileSignOff() { m_account.reset(); }

void Analytics::event(const std::string& name)
{
    if (m_appKey.empty()) {
        fnd::logf("analytics: event \"%s\" dropped: the client is not started", name.c_str());
        return;
    }
    // The account is copied in now, so a later sign-off does not change events already recorded.
    AnalyticsEvent recorded{fnd::Clock::current().now(), name, m_account};
    appendToLog(recorded);
    m_events.push_back(std::move(recorded));
    // With the limit of 1000, the 1001st event drops the oldest, and the deque stays at 1000.
    if (m_events.size() > kAnalyticsMemoryLimit)
        m_events.pop_front();
}

void Analytics::appendToLog(const AnalyticsEvent& event) const
{
    fnd::Value line{{"time", event.time},
                    {"appKey", m_appKey},
                    {"event", event.name},
                    {"account", event.account ? fnd::Value(*event.account) : fnd::Value()}};
    // Opened and closed per event, so a crash loses at most the line being written.
    // The events name the signed-in account: the file is the owner's alone.
    const std::string text = line.dump(-1, ' ', false, fnd::Value::error_handler_t::replace) + "\n";
    // The path is built on each write, so the file follows whatever the data folder root is at
    // that moment.
    const std::string path = logFilePath();
    if (fnd::FileWrite written = fnd::appendToPrivateFile(path, text); !written.ok)
        fnd::logf("analytics: cannot write %s: %s", path.c_str(), written.error.c_str());
}

} // namespace svc
