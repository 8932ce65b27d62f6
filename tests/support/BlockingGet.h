#pragma once
#include <string>
#include "Net/HttpResult.h"

// A GET that turns the main run loop re-entrantly until the reply arrives or
// `timeoutSeconds` of real time pass (then a failure); other work of the loop
// keeps running meanwhile. The reply is read whatever its size: for tests
// that talk to their own servers only.
net::HttpResult getBlocking(const std::string& url, double timeoutSeconds);
