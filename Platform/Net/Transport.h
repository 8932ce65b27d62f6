#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Net/FormPart.h"
#include "Net/HttpResult.h"

namespace net {

// The seam under the system's API client: post a multipart form, hear back
// once on the main queue with success (status, body) or failure (error text).
// The process has one current transport: the HTTP one, unless the test host
// installs a scripted one.
class Transport {
public:
    // Takes the result by value, so the reply's body is handed on, never copied.
    using Completion = std::function<void(HttpResult)>;

    virtual ~Transport() = default;

    // The transport in use; made on first use. Main thread only.
    static Transport& current();
    // Installs `transport` (nullptr restores the HTTP one). Main thread only.
    static void install(std::shared_ptr<Transport> transport);

    virtual void postForm(const std::string& url, const std::vector<FormPart>& parts, Completion completion) = 0;
};

} // namespace net
