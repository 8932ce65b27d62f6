#pragma once
#include <cstdint>

#include "DemoState.h"

// The system messages a meeting's changes leave for the other side, worded
// as the demo's own: a new meeting invites the project side, and is pushed to
// it when it is signed in; a confirmation, refusal or cancellation tells the
// side that did not make it, with the meeting's time. Called by the meeting
// actions with the state's lock held.
namespace meetingNotices {

enum class Change { Confirmed, Refused, CancelledByProject, CancelledByInvestor };

void arranged(DemoState& state, const fnd::Value& meeting, int64_t nowMs);
void changed(DemoState& state, const fnd::Value& meeting, Change change, int64_t nowMs);

} // namespace meetingNotices
