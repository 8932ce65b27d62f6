#pragma once
#include <deque>
#include <optional>
#include <string>

// The usage-analytics client: started once with the application key, it
// records named events with the time and the signed-in profile. Events stay
// in memory (the newest kAnalyticsMemoryLimit, for tests and inspection) and
// are appended as JSON lines to a log file in the data folder. Main thread only.
namespace svc {

struct AnalyticsEvent {
    double time = 0;                    // fnd::Clock seconds since 1970
    std::string name;
    std::optional<std::string> account; // the signed-in profile; none when signed off
};

// A long session must not grow memory without end; the log file keeps everything.
constexpr size_t kAnalyticsMemoryLimit = 1000;

class Analytics {
public:
    // The application's client.
    static Analytics& shared();

    // Report policy and channel steer uploading, which this client does not do;
    // they are accepted for the call's sake. An empty key leaves it unstarted.
    void start(const std::string& appKey, int reportPolicy, const std::optional<std::string>& channel);

    // Later events carry `account` until profileSignOff().
    void profileSignIn(const std::string& account);
    void profileSignOff();

    // Records an event; before start() the event is dropped with a log line.
    // A failed write to the log file is logged; the event is still kept in memory.
    void event(const std::string& name);

    // Oldest first.
    const std::deque<AnalyticsEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

    // The JSON-lines log under the current data folder.
    static std::string logFilePath();

private:
    void appendToLog(const AnalyticsEvent& event) const;

    std::string m_appKey; // empty until started
    std::optional<std::string> m_account;
    std::deque<AnalyticsEvent> m_events;
};

} // namespace svc
