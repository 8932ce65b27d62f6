#pragma once
#include <string>

namespace ui {
class ViewController;
}

// Opens the chat with the customer-service account stored under "huanxinVO"
// on `opener`'s navigation stack, the tab bar hidden: the opener's own flag
// that hides the bottom bar is turned on for the push and, when
// `clearsFlagAfterPush`, off again right after it (the tab bar then shows
// when the user comes back). A non-empty `projectName` makes the chat greet
// the service with it. Returns whether the chat was pushed at once.
//
// The account arrives with a request that sign-in sends: while none is
// stored, the dictionary is asked for (one request at a time, see
// ServiceAccountFetch) and the chat opens when it arrives, if the opener is
// still on top. Only when that request brings no account (or outside a
// navigation controller) does a toast say that the service cannot be reached.
//
// Every customer-service button calls it, e.g. a project's details:
//   openServiceChat(*this, true, false, details.projectName);
bool openServiceChat(ui::ViewController& opener, bool animated, bool clearsFlagAfterPush,
                     const std::string& projectName = "");
