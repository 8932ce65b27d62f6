/*
 * Plays a seeded random schedule of faults against a chat client that talks to an in-process hub
 * on a virtual clock, then checks what the client announced, shows and stores. Schedule::play
 * launches a client and logs in, then repeats step(), which rolls one event (typing, a partner
 * message, service restarts, failing or forgotten log-ins, unreachability, a full disk, a kill and
 * relaunch, resend taps or idle time). After each step it advances the clock by 0 to 3 s and calls
 * count() to watch how often the client logs in and starts polling. Afterwards settle() heals
 * every fault and waits, and check() verifies delivery, order, history, store and the service's
 * copies. The first failure is kept in m_broken, which ends the loop, and is reported with the
 * last noted steps.
 */
#include "support/ChatSchedule.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Chat/Store.h"
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "support/ChatHub.h"
#include "support/FullDisk.h"

namespace {

// The hub's one account and the partner it writes to; check() opens the store under the account's
// folder by this name.
constexpr const char* kAccount = "alice";
constexpr const char* kPassword = "secret";
constexpr const char* kPartner = "kefu";
// Requests the client repeats by itself, at most, in any window of this many
// seconds: a few, where a storm makes hundreds. A kill and the launch after
// it (a new process, whose pauses start afresh) may fall in one window.
constexpr double kWindowSeconds = 10;
// Limits on the growth of the hub's counters across the window that count() measures; going above
// either records a break.
constexpr long kMostLogInsPerWindow = 8;
constexpr long kMostReceivingStartsPerWindow = 9;
// Longer than the longest pause of the log-ins (60 s) and of the store's writes (10 s).
constexpr double kSettleSeconds = 75;
// Before a kill: longer than the store's longest pause, so that what waited is written.
constexpr double kBeforeAKillSeconds = 11;
// The steps shown with what broke.
constexpr size_t kStepsReported = 25;

// The same instance is added to every client launched, so `ids` gathers announcements across
// relaunches and check() can see a duplicate or a gap.
struct Announced : chat::ChatListener {
    void messagesDidReceive(const chat::MessageBatch& batch) override
    {
        for (const chat::Message& message : *batch)
            ids.push_back(message.messageId);
    }
    std::vector<std::string> ids;
};

// The ids of `all` that are among `wanted`, in the order of `all`.
std::vector<std::string> among(const std::vector<std::string>& all, const std::vector<std::string>& wanted)
{
    std::vector<std::string> found;
    // Repeats in `all` are kept, so an id the history holds twice makes the result differ from
    // `wanted`.
    for (const std::string& id : all)
        if (std::find(wanted.begin(), wanted.end(), id) != wanted.end())
            found.push_back(id);
    return found;
}

class Schedule {
public:
    explicit Schedule(uint64_t seed)
        : m_random(seed)
    {
        // The hub outlives every client, so this account, its sessions and inboxes last across
        // relaunches.
        m_hub->addAccount(kAccount, kPassword);
    }

    ChatScheduleRun play(long steps)
    {
        ChatScheduleRun run;
        launch();
        // `run.steps` ends as the number of steps actually played, which is fewer than asked when
        // something broke.
        for (run.steps = 0; run.steps < steps && m_broken.empty(); ++run.steps) {
            step();
            m_clock->advance(std::uniform_real_distribution<double>(0, 3)(m_random));
            count();
        }
        settle();
        // Only a run that held through settling is checked, so the reported break stays the first
        // one.
        if (m_broken.empty())
            check();
        run.typed = static_cast<long>(m_typed.size());
        run.received = static_cast<long>(m_sentToAlice.size());
        run.logIns = requests("login");
        run.relaunches = m_relaunches;
        if (!m_broken.empty()) {
            run.broken = m_broken + "\nlast steps:";
            for (const std::string& line : m_steps)
                run.broken += "\n  " + line;
        }
        // Destroying the client and then draining runs what it left on the main queue while the
        // hub and listener still exist.
        m_client.reset();
        fnd::RunLoop::main().drain();
        return run;
    }

private:
    // Clock seconds to the hub's milliseconds, rounded: 12.3456 s gives 12346.
    int64_t now() const { return static_cast<int64_t>(std::llround(m_clock->now() * 1000)); }
    long requests(const std::string& action) const
    {
        // Counts from the hub's start, so log-ins of every launch are included.
        return std::count(m_hub->actions().begin(), m_hub->actions().end(), action);
    }
    void note(const std::string& what)
    {
        char time[32];
        // Seconds since the run began, right-aligned in eight characters: 12.5 s gives "   12.50 s
        // ". Only the last 25 lines are kept.
        std::snprintf(time, sizeof time, "%8.2f s  ", m_clock->now() - m_start);
        m_steps.push_back(time + what);
        if (m_steps.size() > kStepsReported)
            m_steps.pop_front();
    }
    void breaks(const std::string& what)
    {
        // Later failures are ignored, so the report names what broke first.
        if (m_broken.empty())
            m_broken = what;
    }
    // Uniform over 0 to bound - 1; bound must be at least 1.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    void launch()
    {
        // A new client over the same hub, as a relaunched application would be; the log-in may
        // fail under the current faults, which is only noted.
        m_client = std::make_unique<chat::Client>(m_hub);
        m_client->initializeSDKWithOptions("org#app");
        m_client->addListener(m_announced);
        const chat::Result result = m_client->login(kAccount, kPassword);
        note(result.ok() ? "launched, logged in" : "launched, log-in failed: " + result.error().description);
    }

    chat::Message type(const std::string& text)
    {
        chat::Message sent = m_client->sendMessage(
            m_client->makeMessage(kPartner, chat::ConversationType::Chat, chat::MessageBody::makeText(text)));
        // Draining lets the send's answers and any partner reply arrive before the step ends; the
        // id is recorded whatever became of the send, so check() expects it delivered or failed.
        fnd::RunLoop::main().drain();
        m_typed.push_back(sent.messageId);
        return sent;
    }
    std::string partnerSays(const std::string& text)
    {
        // Stamps the hub with the virtual clock, so the service's times follow the client's time.
        m_hub->setNow(now());
        const std::string id = m_hub->sendAs(kPartner, kAccount, fnd::Value{{"type", 1}, {"text", text}});
        fnd::RunLoop::main().drain();
        m_sentToAlice.push_back(id);
        return id;
    }
    std::optional<chat::Message> kept(const std::string& id) const { return m_client->message(id); }
    void tapEveryMark()
    {
        for (const std::string& id : m_typed)
            if (std::optional<chat::Message> message = kept(id); message && message->status == chat::MessageStatus::Failed)
                m_client->resendMessage(id);
        fnd::RunLoop::main().drain();
    }

    void step()
    {
        // Out of 100: 25 type, 20 partner writes, 6 restart, 4 failing log-ins, 3 forgotten
        // sessions, 4 unreachable, 6 reachable, 5 disk full, 7 room, 4 relaunch, 4 taps, 12 idle.
        const int roll = below(100);
        if (roll < 25) {
            type("第 " + std::to_string(m_typed.size() + 1) + " 条");
            note("typed " + m_typed.back());
        } else if (roll < 45) {
            note("the partner wrote " + partnerSays("回复 " + std::to_string(m_sentToAlice.size() + 1)));
        } else if (roll < 51) {
            const bool told = below(2) == 0;
            // Chooses at random between a restart the receiving client is told of and one it only
            // finds out about later.
            told ? m_hub->forgetSessions() : m_hub->forgetSessionsUnseen();
            note(told ? "the service restarted" : "the service restarted, the poll not told");
        } else if (roll < 55) {
            const int count = 1 + below(3);
            m_hub->failLogIns(count);
            note("the next " + std::to_string(count) + " log-in(s) answer HTTP 500");
        } else if (roll < 58) {
            // Up to as many as a client that logs in at every refusal would use in a moment.
            const int count = 1 + below(30);
            m_hub->forgetNextSessions(count);
            // The restart comes after the count is set, so the client must log in again and its
            // next sessions are the ones forgotten.
            m_hub->forgetSessions();
            note("the service restarted and forgets the next " + std::to_string(count) + " session(s) at once");
        } else if (roll < 62) {
            m_hub->setReachable(false);
            note("the service is unreachable");
        } else if (roll < 68) {
            m_hub->setReachable(true);
            note("the service is reachable");
        } else if (roll < 73) {
            // The disk stays full while m_full holds a FullDisk; a second one is not made.
            if (!m_full)
                m_full = std::make_unique<FullDisk>();
            note("the disk is full");
        } else if (roll < 80) {
            m_full.reset();
            note("the disk has room");
        } else if (roll < 84) {
            relaunch();
        } else if (roll < 88) {
            tapEveryMark();
            note("the person tapped every resend mark");
        } else {
            note("time passes");
        }
    }

    // Killed and launched again. Not while the disk is full: nothing can keep
    // what waits in memory then, on any client.
    void relaunch()
    {
        if (m_full) {
            note("no kill while the disk is full");
            return;
        }
        // The store's pending writes reach disk before the kill, and count() sees the time that
        // passed before the client is gone.
        m_clock->advance(kBeforeAKillSeconds);
        count();
        m_client.reset();
        // Runs what the destroyed client queued before the next one starts.
        fnd::RunLoop::main().drain();
        ++m_relaunches;
        note("killed");
        launch();
    }

    void count()
    {
        // Takes the earliest snapshot within 10 s of the latest and measures from the one before
        // it, so the deltas cover at least a full window. With snapshots at 0, 4, 9 and 13 s, the
        // earliest within 3 s or later is at 4 s, so counting starts at 0 s. When the first
        // snapshot is already inside the window, counting starts from it.
        m_counts.push_back({m_clock->now(), requests("login"), m_hub->receivingStarts()});
        const auto since = std::find_if(m_counts.begin(), m_counts.end(), [this](const Count& count) {
            return count.time >= m_counts.back().time - kWindowSeconds;
        });
        const Count& first = since == m_counts.begin() ? *since : *(since - 1);
        const long logIns = m_counts.back().logIns - first.logIns;
        const long starts = m_counts.back().receivingStarts - first.receivingStarts;
        if (logIns > kMostLogInsPerWindow)
            breaks(std::to_string(logIns) + " log-ins within " + std::to_string(std::lround(kWindowSeconds)) + " s");
        if (starts > kMostReceivingStartsPerWindow)
            breaks(std::to_string(starts) + " polls started within " + std::to_string(std::lround(kWindowSeconds))
                   + " s");
    }

    // Every fault heals; the client finds its way back by itself.
    void settle()
    {
        // Only the switches this schedule sets are reset; after that the client must recover on
        // its own within 75 one-second ticks, and its rate is checked at each tick.
        m_full.reset();
        m_hub->setReachable(true);
        m_hub->failLogIns(0);
        m_hub->forgetNextSessions(0);
        note("every fault healed");
        for (double waited = 0; waited < kSettleSeconds && m_broken.empty(); ++waited) {
            m_clock->advance(1);
            count();
        }
    }

    void check()
    {
        // A fresh exchange after healing: the partner's message must be announced and the typed
        // one delivered without a relaunch.
        const std::string last = partnerSays("最后的回复");
        const chat::Message typed = type("最后一条");
        m_clock->advance(1);
        if (!m_client->isLoggedIn())
            return breaks("not logged in once every fault healed");
        if (std::find(m_announced->ids.begin(), m_announced->ids.end(), last) == m_announced->ids.end())
            return breaks("the partner's last message did not arrive without a sign-out or a relaunch");
        if (!kept(typed.messageId) || kept(typed.messageId)->status != chat::MessageStatus::Delivered)
            return breaks("the last message typed was not delivered without a sign-out or a relaunch");

        // Exact equality, so an announcement that is lost, repeated or out of order breaks the
        // run.
        if (m_announced->ids != m_sentToAlice)
            return breaks("the partner's messages were not each announced once, in order");
        std::vector<std::string> history;
        for (const chat::Message& message : m_client->loadMessages(kPartner, "", 100000))
            history.push_back(message.messageId);
        if (among(history, m_sentToAlice) != m_sentToAlice)
            return breaks("the history does not hold the partner's messages once each, in order");
        if (among(history, m_typed) != m_typed)
            return breaks("the history does not hold the typed messages once each, in order");
        // Waits longer than the store's longest pause so its writes are on disk, then opens the
        // database file directly; if it cannot be opened, `stored` stays empty and differs from a
        // non-empty history.
        m_clock->advance(kBeforeAKillSeconds);
        std::vector<std::string> stored;
        if (std::shared_ptr<chat::Store> store = chat::Store::open(
                fnd::Paths::chat() + "/" + kAccount + "/messages.db", chat::Store::FailureNotice::None))
            for (const chat::Message& message : store->messages(kPartner, "", 100000))
                stored.push_back(message.messageId);
        if (stored != history)
            return breaks("the store does not hold what the history shows");

        std::map<std::string, long> keptByService;
        // The hub's copies counted by id: a delivered message must be kept exactly once, and a
        // failed one at most once.
        for (const fnd::Value& wire : m_hub->messagesTo(kPartner))
            ++keptByService[fnd::displayText(fnd::at(wire, "id"))];
        for (const std::string& id : m_typed) {
            const chat::MessageStatus status = kept(id)->status;
            if (status != chat::MessageStatus::Delivered && status != chat::MessageStatus::Failed)
                return breaks(id + " is neither delivered nor failed");
            if (keptByService[id] > 1 || (status == chat::MessageStatus::Delivered && keptByService[id] != 1))
                return breaks(id + " is " + (status == chat::MessageStatus::Delivered ? "delivered" : "failed")
                              + " and kept " + std::to_string(keptByService[id]) + " time(s) by the service");
        }
        // One tap on every failed mark, then a second for the answers, must leave each typed
        // message delivered and kept once.
        tapEveryMark();
        m_clock->advance(1);
        keptByService.clear();
        for (const fnd::Value& wire : m_hub->messagesTo(kPartner))
            ++keptByService[fnd::displayText(fnd::at(wire, "id"))];
        for (const std::string& id : m_typed)
            if (kept(id)->status != chat::MessageStatus::Delivered || keptByService[id] != 1)
                return breaks(id + " was not delivered once by a tap on its mark");
    }

    struct Count {
        double time = 0;
        long logIns = 0;
        long receivingStarts = 0;
    };

    std::mt19937_64 m_random;
    std::shared_ptr<fnd::VirtualClock> m_clock = std::make_shared<fnd::VirtualClock>();
    // Declared after m_clock, so it is initialised from the clock once that exists.
    const double m_start = m_clock->now();
    std::shared_ptr<ChatHub> m_hub = std::make_shared<ChatHub>();
    std::shared_ptr<Announced> m_announced = std::make_shared<Announced>();
    std::unique_ptr<chat::Client> m_client;
    std::unique_ptr<FullDisk> m_full;
    std::vector<std::string> m_typed;
    std::vector<std::string> m_sentToAlice;
    std::vector<Count> m_counts;
    std::deque<std::string> m_steps;
    long m_relaunches = 0;
    std::string m_broken;

public:
    // Lets playChatSchedule install this clock globally for the client.
    std::shared_ptr<fnd::VirtualClock> clock() const { return m_clock; }
};

} // namespace

ChatScheduleRun playChatSchedule(uint64_t seed, long steps)
{
    // Silences logging during the run, then dispatched work runs inline; the previous inline
    // setting is restored afterwards and the global clock is uninstalled.
    fnd::LogCapture quiet{[](const std::string&) {}};
    const bool wasInline = fnd::DispatchQueue::runsInline();
    fnd::DispatchQueue::setRunsInline(true);
    Schedule schedule(seed);
    fnd::Clock::install(schedule.clock());
    ChatScheduleRun run = schedule.play(steps);
    fnd::Clock::install(nullptr);
    fnd::DispatchQueue::setRunsInline(wasInline);
    return run;
}
