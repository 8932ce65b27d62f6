#pragma once
#include <string_view>

// Which entries of a request or a reply hold secrets: passwords, the SMS
// code, the messaging password, tokens. Wherever a request or a reply reaches
// a log (fnd::logForm, the stand-in's request log), the value of such an
// entry, at any depth, is written as kHiddenSecret, so that a log handed
// over with a fault carries none of them.
namespace fnd {

inline constexpr std::string_view kHiddenSecret = "***";

// True for a key holding "pass", "token" or "secret" in any case ("password",
// the sign-in's "passWord", the messaging password "huanxinPass",
// "deviceToken"), and for "code", the entry the SMS code travels in to the
// sign-in and the code check.
[[nodiscard]] bool isSecretEntry(std::string_view key);

} // namespace fnd
