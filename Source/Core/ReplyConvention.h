#pragma once
#include <optional>
#include <string>
#include "Foundation/Value.h"

namespace ui {
class ViewController;
}

// How every screen reads a server reply: "retCode" read as an integer is
// non-zero on success (a missing key, a non-object reply or no reply at all
// read as 0); on failure "msg" holds the text to show.

bool replySucceeded(const fnd::Value& reply);

// The words a failure reply gives a person: its "msg" when that is a text
// with something in it; nullopt for none, an empty text or any other kind.
std::optional<std::string> failureMessage(const fnd::Value& reply);

// The failure alert of the reply convention: "提示" with the reply's "msg"
// (the empty text when it has none or it is not a text) and one "确定"
// button that only closes it.
void showFailureAlert(ui::ViewController& screen, const fnd::Value& reply);

// The same alert with a message of the screen's own.
void showNoticeAlert(ui::ViewController& screen, const std::string& message);
