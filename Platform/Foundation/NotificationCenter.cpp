/*
 * Keeps every observation in a list guarded by one mutex inside a shared State, and each
 * ObserverToken holds a weak pointer to that State and its observation's id. addObserver gives out
 * the next id and returns a token for it. post copies the matching observations under the lock and
 * then calls them with the lock released, so a callback may add, remove or post without
 * deadlocking. Removal clears an observation's active flag before erasing it, and that flag is
 * what stops a delivery already under way from calling it. On process reset the default centre
 * gets a new State, which leaves every old token's weak pointer dead.
 */
#include "Foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>
#include "Foundation/ProcessReset.h"

namespace fnd {

namespace {

// One registration, shared by the centre's list and any delivery snapshot that copied it.
struct Observation {
    uint64_t id = 0;
    std::string name;
    const void* object = nullptr;
    NotificationCenter::Callback callback;
    // Written by remove() under the mutex but read by post() after the lock is released.
    std::atomic<bool> active {true};
};

} // namespace

struct NotificationCenter::State {
    std::mutex mutex;
    // Starts at 1 because a token whose id is 0 holds no observation, and reset() skips it.
    uint64_t nextId = 1;
    // Shared so that a delivery in progress keeps a removed observation (and
    // the callback it may be running) alive until it returns.
    std::vector<std::shared_ptr<Observation>> observations;

    void remove(uint64_t id)
    {
        std::lock_guard lock(mutex);
        auto found = std::find_if(observations.begin(), observations.end(),
                                  [id](const auto& observation) { return observation->id == id; });
        if (found == observations.end())
            return;
        (*found)->active = false;
        observations.erase(found);
    }
};

NotificationCenter::NotificationCenter() : m_state(std::make_shared<State>()) { }

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    // Ends every observation; tokens still held by old observers outlive it harmlessly.
    [[maybe_unused]] static const bool registered =
        ProcessReset::add("notification centre", [] { center.m_state = std::make_shared<State>(); });
    return center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, const void* object, Callback callback)
{
    auto observation = std::make_shared<Observation>();
    observation->name = name;
    observation->object = object;
    observation->callback = std::move(callback);
    std::lock_guard lock(m_state->mutex);
    observation->id = m_state->nextId++;
    m_state->observations.push_back(observation);
    return ObserverToken(m_state, observation->id);
}

void NotificationCenter::post(const std::string& name, const void* object, const Value& userInfo)
{
    std::vector<std::shared_ptr<Observation>> receivers;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto& observation : m_state->observations) {
            // A null observer object matches any sender; a null sender matches only observers
            // registered with null.
            if (observation->name == name && (!observation->object || observation->object == object))
                receivers.push_back(observation);
        }
    }
    const Notification notification {name, object, userInfo};
    for (const auto& observation : receivers) {
        // An observation removed by an earlier receiver in this same loop now reads inactive and
        // is skipped; one added during the loop was never copied into receivers.
        if (observation->active && observation->callback)
            observation->callback(notification);
    }
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0))
{
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void ObserverToken::reset()
{
    // The lock fails once the centre or its replaced State is gone; id 0 marks a default-made or
    // moved-from token.
    if (auto state = m_state.lock(); state && m_id != 0)
        state->remove(m_id);
    m_state.reset();
    m_id = 0;
}

} // namespace fnd
