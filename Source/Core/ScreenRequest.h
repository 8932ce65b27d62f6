#pragma once
#include <functional>
#include <memory>
#include "Core/RequestGate.h"
#include "Core/replyBlock.h"

namespace ui {
class ViewController;
}

// The one way a screen sends a request to the API server. The helper keeps the
// screen alive until the request settles, applies the reply convention (a
// reply whose "retCode" reads 0 shows "提示" with its "msg" on the screen),
// closes the screen's gate while the request is in flight and opens it again
// when the request settles, and tells the screen that it settled. The screen
// keeps only its success body:
//
//   if (!m_signingIn.isOpen())
//       return;
//   ZVUser::loginWithPhoneNumber(phone, code, ScreenRequest(*this)
//       .holding(m_signingIn)
//       .onSuccess([this](const fnd::Value& reply) { applyLoginReply(reply); }));
//
// Bodies may capture `this`: they run only while the request holds the screen.
// What runs, by outcome:
//   reply, retCode != 0               success body, settled
//   reply, retCode == 0, with "msg"   failure alert, failure body, settled
//   reply, retCode == 0, no "msg"     failure toast*, failure body, settled
//   reply not a JSON object           failure toast*, failure body (success
//                                     body when accepting every reply), settled
//   another HTTP status               failure toast*, settled
//   transport failure, time-out       failure toast*, settled
//   a change's answer lost            "outcome unknown" toast*, settled
//   not sent                          settled
// (* only when the person started it.) The gate opens as the request
// settles, just before the settled callback. A "msg" counts when it is a
// text with something in it (failureMessage); "withoutFailureAlert" keeps a
// failure reply quiet, toast and all.
//
// A request is the person's when it is sent while the kit handles their input
// (ui::UserInput): a tap's action, the refresh a pull lets go, the return key,
// an alert button's handler, the load of a screen a tap opens. A person who
// tapped learns from the toast "网络连接失败，请稍后重试" that nothing
// happened; what the application loads by itself (at launch, on a timer,
// after a reply) fails quietly. A change that went out and lost its answer
// (RequestOutcome::ReplyLost) may have been made: the toast
// "网络异常，请稍后刷新查看结果" sends the person to look instead of to try
// again, and lists load again when next shown (lostReplyCount).
class ScreenRequest {
public:
    using Body = std::function<void(const fnd::Value& reply)>;
    using Settled = std::function<void(RequestOutcome outcome)>;

    explicit ScreenRequest(ui::ViewController& screen);
    // For a sender that is not a screen (the application delegate): `owner` is
    // held until the request settles, and failure alerts show on the screen
    // `presenter` gives when the reply arrives (none: no alert).
    ScreenRequest(std::shared_ptr<void> owner, std::function<ui::ViewController*()> presenter);

    // Closes `gate` when the request is sent; it opens when the request settles.
    // The gate must be a member of the held screen or owner.
    ScreenRequest&& holding(RequestGate& gate) &&;
    ScreenRequest&& onSuccess(Body body) &&;
    // Runs after the failure alert (to undo what the screen did in advance).
    ScreenRequest&& onFailure(Body body) &&;
    // A failure reply tells the person nothing (the banner reply fails silently).
    ScreenRequest&& withoutFailureAlert() &&;
    // Every reply runs the success body, whatever its "retCode" (loads that
    // read "data" without the test).
    ScreenRequest&& acceptingEveryReply() &&;
    ScreenRequest&& onSettled(Settled settled) &&;
    // Work on the reply done before it reaches the screen, off the main
    // thread where the API client can (replyBlock::Preparation): what the
    // success body would otherwise read out of a large reply itself.
    ScreenRequest&& preparing(replyBlock::Preparation preparation) &&;

    // The completion for the facade operation; the request counts as sent from
    // here. A helper converts once: a second conversion gives an empty block.
    operator replyBlock() &&; // NOLINT: converting on purpose

    // Requests sent and not yet settled, in the whole process: each holds its
    // screen and keeps its gate closed until it settles.
    static long unsettledCount();
    // Changes that went out and lost their answer, in the whole process: the
    // server may have made each. A list that loaded before the count last
    // grew may show what is no longer so (PagedListCore::refreshIfOutdated).
    static long lostReplyCount();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
