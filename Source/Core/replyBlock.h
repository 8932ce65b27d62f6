#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include "Foundation/Value.h"

// How a request to the API server ended. Only `Replied` carries a reply the
// user may see; the others exist for gates and indicators, which must open
// and stop whatever happened.
enum class RequestOutcome {
    Replied,          // a reply with a status from 200 to 299 reached the completion
    Refused,          // the server answered with another status
    TransportFailure, // no answer: refused connection, broken transfer
    TimedOut,         // no answer within NetworkRequest::requestTimeout()
    ReplyLost,        // a change went out and no answer came (lost, or not within
                      // the time-out): the server may have made it
    NotSent,          // the request was never sent (nobody signed in for an action that names the user)
};

// The completion of every facade operation. It has two paths:
//   - the reply: the decoded reply, called only for a status from 200 to 299;
//     a screen keeps its success body here;
//   - settled: called exactly once for every request, after the reply when
//     there is one, whatever the outcome.
// Any callable taking the reply converts to a replyBlock, so a plain lambda
// serves where nothing needs to hear of failures. Main thread only.
class replyBlock {
public:
    using Reply = std::function<void(const fnd::Value& reply)>;
    using Settled = std::function<void(RequestOutcome outcome)>;
    // Work on a reply that needs nothing of the main thread (a page of rows
    // read into models), run before the reply path with the same reply. It
    // touches only what it captured for itself and what is safe from any
    // thread; the reply path then finds its result.
    using Preparation = std::function<void(const fnd::Value& reply)>;

    replyBlock() = default;
    template <typename Callable>
        requires(!std::same_as<std::decay_t<Callable>, replyBlock> && std::invocable<Callable&, const fnd::Value&>)
    replyBlock(Callable reply) // NOLINT: converting on purpose
        : m_reply(std::move(reply))
    {
    }
    replyBlock(Reply reply, Settled settled)
        : m_reply(std::move(reply))
        , m_settled(std::move(settled))
    {
    }

    // The reply path, after the preparation when that has not run yet;
    // nothing when it is empty.
    void operator()(const fnd::Value& reply) const
    {
        prepare(reply);
        if (m_reply)
            m_reply(reply);
    }

    void setPreparation(Preparation preparation)
    {
        m_preparation = preparation ? std::make_shared<Prepared>(std::move(preparation)) : nullptr;
    }
    // Runs the preparation, once: the API client calls it on its reply
    // worker, off the main thread, before it queues the reply path.
    void prepare(const fnd::Value& reply) const
    {
        if (m_preparation && !m_preparation->done) {
            m_preparation->done = true;
            m_preparation->run(reply);
        }
    }
    // The settled path; nothing when it is empty. The API client calls it once.
    void settle(RequestOutcome outcome) const
    {
        if (m_settled)
            m_settled(outcome);
    }

    // The facade marks the requests that change something on the server: the
    // server has no request id to tell a resend by, so when one goes out and
    // its answer is lost it settles as ReplyLost rather than as a failure.
    void markAsChange() { m_change = true; }
    bool isChange() const { return m_change; }

private:
    struct Prepared {
        explicit Prepared(Preparation preparation) : run(std::move(preparation)) {}
        Preparation run;
        // Set by whichever thread prepares, which hands the block on to the
        // main queue afterwards.
        bool done = false;
    };

    Reply m_reply;
    Settled m_settled;
    std::shared_ptr<Prepared> m_preparation;
    bool m_change = false;
};
