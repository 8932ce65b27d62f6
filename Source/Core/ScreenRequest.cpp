/*
 * Builds the replyBlock for a screen's request. The fluent setters work only on an rvalue and fill
 * a shared State. Converting to replyBlock marks the request as sent and notes whether person
 * input started it. It also counts the request as unsettled, closes its gate and binds two
 * callbacks to the State. The reply callback routes the reply to success, or to a failure alert or
 * toast and then the failure body. The settle callback reopens the gate, updates the counters,
 * toasts the outcome and calls onSettled. `owner` keeps the screen alive for as long as the State
 * lives.
 */
#include "Core/ScreenRequest.h"

#include "Core/ReplyConvention.h"
#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "UI/UserInput.h"
#include "UI/ViewController.h"

namespace {

// Process-wide counts of converted requests not yet settled and of lost replies, read through
// unsettledCount and lostReplyCount.
long g_unsettled = 0;
long g_lostReplies = 0;

constexpr const char* kNoAnswerToast = "网络连接失败，请稍后重试";
// A change the server may have made: trying again could make it twice, so
// the person is sent to look rather than to retry.
constexpr const char* kUnknownOutcomeToast = "网络异常，请稍后刷新查看结果";

// What a request that ended this way tells the person who started it.
const char* toastFor(RequestOutcome outcome)
{
    // Replied and NotSent give no toast.
    switch (outcome) {
    case RequestOutcome::Refused:
    case RequestOutcome::TransportFailure:
    case RequestOutcome::TimedOut:
        return kNoAnswerToast;
    case RequestOutcome::ReplyLost:
        return kUnknownOutcomeToast;
    case RequestOutcome::Replied:
    case RequestOutcome::NotSent:
        break;
    }
    return nullptr;
}

} // namespace

struct ScreenRequest::State {
    // Whatever the caller passes stays alive for as long as the callbacks hold the State.
    std::shared_ptr<void> owner;
    std::function<ui::ViewController*()> presenter;
    RequestGate* gate = nullptr;
    Body success;
    Body failure;
    Settled settled;
    replyBlock::Preparation preparation;
    bool alertsOnFailure = true;
    // When set, any reply goes to success, even one that is not readable.
    bool acceptsEveryReply = false;
    bool sent = false;
    // Toasts appear only for requests that started while person input was being handled.
    bool startedByPerson = false;

    void tellPerson(const char* toast) const
    {
        if (startedByPerson && toast)
            helperTool::showMessage(toast);
    }

    void reply(const fnd::Value& reply) const
    {
        // A body that is no JSON object (an error page, a bare value) holds
        // nothing to read: to a person it is no answer at all.
        const bool readable = fnd::isObject(reply);
        if (!readable) {
            fnd::log("a reply that is not a JSON object taken for no answer");
            tellPerson(kNoAnswerToast);
        }
        // Per the reply convention, a non-object reply reads as failure. An error page therefore
        // toasts, gets no alert and reaches the failure body, unless every reply is accepted.
        if (acceptsEveryReply || replySucceeded(reply)) {
            if (success)
                success(reply);
            return;
        }
        if (readable && alertsOnFailure)
            tellFailure(reply);
        if (failure)
            failure(reply);
    }

    // The server's refusal in its own words; without words, an empty alert
    // would say nothing, so the person hears that nothing came of it.
    void tellFailure(const fnd::Value& reply) const
    {
        // Example: {"retCode":0,"msg":""} gives the no-answer toast instead of an empty alert.
        if (!failureMessage(reply)) {
            tellPerson(kNoAnswerToast);
            return;
        }
        // The presenter function may return null, and then no alert is shown.
        if (ui::ViewController* screen = presenter ? presenter() : nullptr)
            showFailureAlert(*screen, reply);
    }

    void settle(RequestOutcome outcome) const
    {
        // Pairs with the increment made when the request is handed over.
        --g_unsettled;
        if (outcome == RequestOutcome::ReplyLost)
            ++g_lostReplies;
        if (gate)
            gate->open();
        tellPerson(toastFor(outcome));
        if (settled)
            settled(outcome);
    }
};

// The screen is held through strongRef, and its raw pointer is returned as the presenter.
ScreenRequest::ScreenRequest(ui::ViewController& screen)
    : ScreenRequest(fnd::strongRef(&screen), [raw = &screen] { return raw; })
{
}

ScreenRequest::ScreenRequest(std::shared_ptr<void> owner, std::function<ui::ViewController*()> presenter)
    : m_state(std::make_shared<State>())
{
    m_state->owner = std::move(owner);
    m_state->presenter = std::move(presenter);
}

ScreenRequest&& ScreenRequest::holding(RequestGate& gate) &&
{
    m_state->gate = &gate;
    // Each setter returns the moved object so the calls chain.
    return std::move(*this);
}

ScreenRequest&& ScreenRequest::onSuccess(Body body) &&
{
    m_state->success = std::move(body);
    return std::move(*this);
}

ScreenRequest&& ScreenRequest::onFailure(Body body) &&
{
    m_state->failure = std::move(body);
    return std::move(*this);
}

ScreenRequest&& ScreenRequest::withoutFailureAlert() &&
{
    m_state->alertsOnFailure = false;
    return std::move(*this);
}

ScreenRequest&& ScreenRequest::acceptingEveryReply() &&
{
    m_state->acceptsEveryReply = true;
    return std::move(*this);
}

ScreenRequest&& ScreenRequest::onSettled(Settled settled) &&
{
    m_state->settled = std::move(settled);
    return std::move(*this);
}

ScreenRequest&& ScreenRequest::preparing(replyBlock::Preparation preparation) &&
{
    m_state->preparation = std::move(preparation);
    return std::move(*this);
}

ScreenRequest::operator replyBlock() &&
{
    // A second conversion returns a default replyBlock and changes neither the counters nor the
    // gate.
    if (!m_state || m_state->sent) {
        fnd::log("a screen request was handed to a second operation; the second one is not tracked");
        return replyBlock();
    }
    m_state->sent = true;
    // This is captured when the request is handed over, not when it settles.
    m_state->startedByPerson = ui::UserInput::isBeingHandled();
    ++g_unsettled;
    if (m_state->gate)
        m_state->gate->close();
    // Both callbacks share the same State and see it as const.
    replyBlock block([state = std::shared_ptr<const State>(m_state)](const fnd::Value& reply) { state->reply(reply); },
                     [state = std::shared_ptr<const State>(m_state)](RequestOutcome outcome) { state->settle(outcome); });
    block.setPreparation(std::move(m_state->preparation));
    return block;
}

long ScreenRequest::unsettledCount()
{
    return g_unsettled;
}

long ScreenRequest::lostReplyCount()
{
    return g_lostReplies;
}
