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
// the service with it. Without a stored account (or outside a navigation
// controller) nothing is pushed, and a toast says that the service cannot be
// reached; returns whether the chat was pushed.
//
// Every customer-service button calls it, e.g. a project's details:
//   openServiceChat(*this, true, false, details.projectName);
bool openServiceChat(ui::ViewController& opener, bool animated, bool clearsFlagAfterPush,
                     const std::string& projectName = "");
