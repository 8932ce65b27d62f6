#include "Engine/LongPoll.h"

#include <algorithm>

namespace {

// The hold of the request this thread is running, if a server holds requests.
thread_local longPoll::Hold* t_hold = nullptr;

} // namespace

void WakeSignal::notifyAll()
{
    std::vector<std::weak_ptr<Waiter>> waiters;
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        waiters.swap(m_waiters);
    }
    for (const std::weak_ptr<Waiter>& waiter : waiters) {
        if (std::shared_ptr<Waiter> alive = waiter.lock())
            alive->wake();
    }
}

uint64_t WakeSignal::generation() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void WakeSignal::hold(const std::shared_ptr<Waiter>& waiter, uint64_t seenGeneration)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_generation == seenGeneration) {
            m_waiters.push_back(waiter);
            return;
        }
    }
    waiter->wake();
}

void WakeSignal::release(const Waiter& waiter)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_waiters, [&](const std::weak_ptr<Waiter>& held) {
        std::shared_ptr<Waiter> alive = held.lock();
        return !alive || alive.get() == &waiter;
    });
}

namespace longPoll {

bool holdWhile(WakeSignal& signal, double seconds, const std::function<bool()>& nothingYet)
{
    // Read before looking, so a firing between the look and the hold still wakes it.
    const uint64_t generation = signal.generation();
    if (!nothingYet() || !t_hold || t_hold->ended)
        return false;
    t_hold->signal = &signal;
    t_hold->seenGeneration = generation;
    t_hold->seconds = seconds;
    return true;
}

HoldScope::HoldScope(Hold& hold)
    : m_outer(t_hold)
{
    t_hold = &hold;
}

HoldScope::~HoldScope()
{
    t_hold = m_outer;
}

} // namespace longPoll
