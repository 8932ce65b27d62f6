#pragma once
#include <string>

// Hands a URL to the desktop's opener (xdg-open), as the window host's
// answer to the application's openURL. The URL is passed as one argument,
// never through a shell, and only an http or https address (net::parseUrl)
// is handed on. False, with a log line, for any other text, when there is no
// opener or when it cannot be started; true once it runs (what it then does is
// its affair).
namespace host {

bool openWithDesktop(const std::string& url);

} // namespace host
