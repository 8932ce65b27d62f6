#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Net/FormPart.h"
#include "Net/HttpResult.h"

namespace net {

// The cap of an exchange that reads whatever the server sends. Written out so
// that an unbounded reply is a visible choice, never a forgotten argument.
inline constexpr uint64_t kUnboundedBody = 0;

// HTTP on libcurl's multi interface, driven by the main run loop's I/O watchers:
// nothing blocks the loop and no thread is started. Main thread only. Progress
// reports and completions are queued on the main queue, each completion exactly
// once. Destroying the client abandons its transfers without calling them back.
// A POST goes out at most once: when the connection closes after it was sent
// and before any reply, the server may have acted on it, so it is not sent
// again and the exchange fails. A GET may be sent again on a fresh connection.
// So that a request never meets a server closing an idle connection, a kept
// connection carries another request only while it has been idle for clearly
// less than its server's keep-alive time-out (IdleConnections).
class HttpClient {
public:
    // Takes the result by value, so a completion may keep or hand on the body
    // without copying it.
    using Completion = std::function<void(HttpResult)>;
    // Bytes received so far and the expected total (0 while unknown).
    using Progress = std::function<void(int64_t received, int64_t expected)>;

    struct Timeouts {
        double connect = 15;
        // A whole exchange; for a download, the longest stall without a byte.
        double total = 60;
    };

    HttpClient();
    explicit HttpClient(Timeouts timeouts);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the real transport, made on first use.
    static HttpClient& shared();

    // Sets up the HTTP library (and the cipher library under it), so the
    // first request does not. Any thread; launch calls it on a background queue.
    static void prepareLibrary();

    // Every exchange takes `maximumBodyBytes`, the most its service can
    // sensibly send; there is no default, so a caller decides, and one that
    // truly wants no cap says so with kUnboundedBody. A reply stated to be longer is refused
    // before its body is read, and one that grows past the cap (sent without
    // a length, or longer than it said) is cut off there: both fail with
    // HttpResult::tooLarge, keeping nothing of the body. No more than the cap
    // is ever held, in memory or, for a download, on disk.

    // POST of a multipart/form-data body (RFC 7578) holding `parts` in order.
    void post(const std::string& url, const std::vector<FormPart>& parts, Completion completion,
              uint64_t maximumBodyBytes);
    void get(const std::string& url, Completion completion, uint64_t maximumBodyBytes);
    // POST of `body` as it is, labelled with `contentType` (a JSON request, say),
    // bounded by `timeouts` of its own instead of the client's.
    void postBody(const std::string& url, const std::string& contentType, std::string body, Timeouts timeouts,
                  Completion completion, uint64_t maximumBodyBytes);
    // Fetches into a temporary file beside `destinationPath` and renames it into
    // place only on success, so a failed download leaves no partial file.
    void download(const std::string& url, const std::string& destinationPath, Progress progress,
                  Completion completion, uint64_t maximumBodyBytes);

private:
    struct State;

    Timeouts m_timeouts;
    std::unique_ptr<State> m_state;
};

} // namespace net
