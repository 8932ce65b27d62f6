#include "Core/ScreenRequest.h"

#include "Core/ReplyConvention.h"
#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "UI/UserInput.h"
#include "UI/ViewController.h"

namespace {

long g_unsettled = 0;

constexpr const char* kNoAnswerToast = "网络连接失败，请稍后重试";

bool endedWithoutAnswer(RequestOutcome outcome)
{
    return outcome == RequestOutcome::TransportFailure || outcome == RequestOutcome::TimedOut;
}

} // namespace

struct ScreenRequest::State {
    std::shared_ptr<void> owner;
    std::function<ui::ViewController*()> presenter;
    RequestGate* gate = nullptr;
    Body success;
    Body failure;
    Settled settled;
    bool alertsOnFailure = true;
    bool acceptsEveryReply = false;
    bool sent = false;
    bool startedByPerson = false;

    void reply(const fnd::Value& reply) const
    {
        if (acceptsEveryReply || replySucceeded(reply)) {
            if (success)
                success(reply);
            return;
        }
        // Only the server's own failure reply has a message to show; a body
        // that was not JSON would make an empty alert.
        if (!fnd::isObject(reply))
            fnd::log("a reply that is not a JSON object taken for a failure; nothing shown");
        else if (alertsOnFailure && presenter)
            if (ui::ViewController* screen = presenter())
                showFailureAlert(*screen, reply);
        if (failure)
            failure(reply);
    }

    void settle(RequestOutcome outcome) const
    {
        --g_unsettled;
        if (gate)
            gate->open();
        if (startedByPerson && endedWithoutAnswer(outcome))
            helperTool::showMessage(kNoAnswerToast);
        if (settled)
            settled(outcome);
    }
};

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

ScreenRequest::operator replyBlock() &&
{
    if (!m_state || m_state->sent) {
        fnd::log("a screen request was handed to a second operation; the second one is not tracked");
        return replyBlock();
    }
    m_state->sent = true;
    m_state->startedByPerson = ui::UserInput::isBeingHandled();
    ++g_unsettled;
    if (m_state->gate)
        m_state->gate->close();
    std::shared_ptr<const State> state = m_state;
    return replyBlock([state](const fnd::Value& reply) { state->reply(reply); },
                      [state](RequestOutcome outcome) { state->settle(outcome); });
}

long ScreenRequest::unsettledCount()
{
    return g_unsettled;
}
