#pragma once
#include <string>

// Hands a URL to the desktop's opener (xdg-open), as the window host's
// answer to the application's openURL. The URL is passed as one argument,
// never through a shell. False, with a log line, when there is no opener or
// it cannot be started; true once it runs (what it then does is its affair).
namespace host {

bool openWithDesktop(const std::string& url);

} // namespace host
