#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Long polls that hold no thread while they wait. A handler with nothing to
// answer yet asks the server to run it again later, instead of waiting:
//
//   fnd::Value messages;
//   if (longPoll::holdWhile(arrivals, kPollHoldSeconds, [&] {
//           messages = exchange.take(after);
//           return messages.empty();
//       }))
//       return;  // this answer is dropped: the handler runs again when
//                // `arrivals` fires or the hold has run out
//   answer(response, messages);
//
// The handler runs again from the start on the same request, so what it does
// before it decides must be harmless to repeat (forgetting messages the client
// already has is). Only NonBlockingServer holds requests; run anywhere else, a
// handler answers at once.

// Something that can be woken: a held request.
class Waiter {
public:
    virtual ~Waiter() = default;
    // Called on whichever thread fires the signal, with no lock held.
    virtual void wake() = 0;
};

// What held requests wait for: fired by whoever changes what they wait on.
// Thread-safe.
class WakeSignal {
public:
    // Wakes every request held on the signal.
    void notifyAll();

    // For the server: what a handler saw before it looked.
    uint64_t generation() const;
    // Wakes `waiter` at the next notifyAll(), or at once when the signal fired
    // since `seenGeneration`. The signal keeps the waiter only weakly.
    void hold(const std::shared_ptr<Waiter>& waiter, uint64_t seenGeneration);
    // Forgets `waiter` (its hold ended some other way).
    void release(const Waiter& waiter);

private:
    mutable std::mutex m_mutex;
    uint64_t m_generation = 0;
    std::vector<std::weak_ptr<Waiter>> m_waiters;
};

namespace longPoll {

// Answers "hold this request": true when `nothingYet()` (called once, now)
// finds nothing to answer and the request's hold has not run out, so the
// handler returns without answering. The hold lasts `seconds` from the first
// time the request was held.
bool holdWhile(WakeSignal& signal, double seconds, const std::function<bool()>& nothingYet);

// What passes between the server and the handlers of one run of a request.
struct Hold {
    bool ended = false;            // in: the hold ran out; answer what there is
    WakeSignal* signal = nullptr;  // out: hold on this signal,
    uint64_t seenGeneration = 0;   //      woken by any firing after this generation,
    double seconds = 0;            //      for this long
};

// While it lives, handlers on this thread take their hold from `hold`.
class HoldScope {
public:
    explicit HoldScope(Hold& hold);
    ~HoldScope();
    HoldScope(const HoldScope&) = delete;
    HoldScope& operator=(const HoldScope&) = delete;

private:
    Hold* m_outer;
};

} // namespace longPoll
