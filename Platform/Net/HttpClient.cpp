/*
 * Runs every HTTP exchange as a CurlTransfer on one curl multi handle, driven only by main run
 * loop watches. Each public call builds and configures a transfer and hands it to State::start,
 * which adds its easy handle to the multi handle and keeps ownership in the transfers map. Curl
 * reports the sockets and the deadlines it needs through onSocket and onTimerChange, and every
 * resulting run loop callback goes into act. act advances curl, collects the finished transfers,
 * records a kept connection's idle deadline and hands each result code to its transfer's finish.
 * onCloseSocket and onSocket keep IdleConnections in step with the sockets curl uses or closes.
 */
#include "Net/HttpClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <unistd.h>
#include <sys/timerfd.h>
#include <curl/curl.h>
#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"
#include "Net/CurlTransfer.h"
#include "Net/IdleConnections.h"

namespace net {

namespace {

bool initialiseCurlOnce()
{
    // The function-local static runs curl_global_init once, on the first call from any thread;
    // every later call returns that first outcome, so a failure is never retried.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

double monotonicSeconds()
{
    // steady_clock seconds, the one clock behind every IdleConnections deadline, so a change to
    // the wall clock never moves them.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void queueFailure(HttpClient::Completion completion, std::string error)
{
    // A null completion means nobody waits for the failure, so nothing is queued.
    if (!completion)
        return;
    // The completion runs later on the main queue, never inside the call that failed.
    fnd::RunLoop::main().async([completion = std::move(completion), error = std::move(error)] {
        completion(HttpResult::noReply(error));
    });
}

} // namespace

// The curl multi handle and its ties to the main run loop: one watch per socket
// curl asks about, and a monotonic timer descriptor for curl's deadlines (real
// time even while the application's clock is virtual). Curl chooses a kept
// connection for a transfer inside curl_multi_socket_action, so the ones idle
// too long are retired just before each call.
struct HttpClient::State {
    // Stays null when curl or timer setup failed, and start then refuses every transfer.
    CURLM* multi = nullptr;
    int timerDescriptor = -1;
    fnd::RunLoop::WatchId timerWatch = 0;
    // One watch for each socket curl currently wants polled; a socket listed here is carrying an
    // exchange, which act relies on.
    std::map<curl_socket_t, fnd::RunLoop::WatchId> socketWatches;
    // Owns each transfer by its easy handle, from start until act sees it done or the State is
    // destroyed.
    std::map<CURL*, std::unique_ptr<CurlTransfer>> transfers;
    IdleConnections idleConnections;

    State();
    ~State();
    // A transfer that cannot start has its completion queued with the failure.
    void start(std::unique_ptr<CurlTransfer> transfer);
    void act(curl_socket_t socket, int events);
    void armTimer(long timeoutMilliseconds);

    static int onSocket(CURL*, curl_socket_t socket, int what, void* state, void*);
    static int onTimerChange(CURLM*, long timeoutMilliseconds, void* state);
    static int onCloseSocket(void* state, curl_socket_t socket);
};

HttpClient::State::State()
{
    // An early return leaves multi null, so later transfers fail in start with CURLE_FAILED_INIT.
    if (!initialiseCurlOnce()) {
        fnd::log("HttpClient: curl_global_init failed");
        return;
    }
    // Non-blocking, so the drain loop in the timer watch stops when the counter is empty instead
    // of stalling the run loop.
    timerDescriptor = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerDescriptor < 0) {
        fnd::logf("HttpClient: timerfd_create failed: %s", std::strerror(errno));
        return;
    }
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &State::onSocket);
    // Every callback receives this State as its opaque pointer, so the State must not move; the
    // unique_ptr in HttpClient keeps its address fixed.
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &State::onTimerChange);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    timerWatch = fnd::RunLoop::main().watch(timerDescriptor, fnd::RunLoop::Readable, [this](int, unsigned) {
        uint64_t expirations = 0;
        // The expiration count is drained first; left unread, the descriptor would stay readable
        // and the watch would fire again and again.
        while (::read(timerDescriptor, &expirations, sizeof expirations) > 0) {
        }
        act(CURL_SOCKET_TIMEOUT, 0);
    });
}

HttpClient::State::~State()
{
    // Each handle leaves the multi handle before cleanup, and its transfer is abandoned rather
    // than finished.
    for (auto& [handle, transfer] : transfers) {
        curl_multi_remove_handle(multi, handle);
        transfer->abandon();
    }
    transfers.clear();
    if (multi)
        curl_multi_cleanup(multi);
    // Watches whose callbacks capture this State are removed, so none can reach it once it is
    // gone.
    for (auto& [socket, watch] : socketWatches)
        fnd::RunLoop::main().unwatch(watch);
    if (timerDescriptor >= 0) {
        fnd::RunLoop::main().unwatch(timerWatch);
        ::close(timerDescriptor);
    }
}

void HttpClient::State::start(std::unique_ptr<CurlTransfer> transfer)
{
    CURL* handle = transfer->handle();
    // Set before the handle is added, so every socket curl closes for this transfer passes through
    // onCloseSocket.
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &State::onCloseSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this);
    // The transfer is never stored on this path; after finish reports the failure, the unique_ptr
    // destroys it on return.
    if (!multi || !handle || curl_multi_add_handle(multi, handle) != CURLM_OK) {
        fnd::log("HttpClient: could not start a transfer");
        transfer->finish(CURLE_FAILED_INIT);
        return;
    }
    transfers.emplace(handle, std::move(transfer));
}

void HttpClient::State::act(curl_socket_t socket, int events)
{
    // curl_multi_socket_action is where curl may pick a kept connection for a waiting transfer, so
    // the stale ones must be shut down before it.
    idleConnections.retireStale(monotonicSeconds());
    int running = 0;
    curl_multi_socket_action(multi, socket, events, &running);
    int queued = 0;
    // Loops until curl's message queue is empty; each CURLMSG_DONE message is one finished
    // transfer.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        CURLcode code = message->data.result;
        // The socket of the connection curl kept, while the handle still knows it.
        curl_socket_t kept = CURL_SOCKET_BAD;
        curl_easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &kept);
        curl_multi_remove_handle(multi, handle);
        auto found = transfers.find(handle);
        if (found == transfers.end())
            continue;
        // The transfer is moved out of the map before finish, so the map no longer holds it,
        // whatever finish does.
        std::unique_ptr<CurlTransfer> transfer = std::move(found->second);
        transfers.erase(found);
        // A connection still watched carries another exchange.
        if (kept != CURL_SOCKET_BAD && !socketWatches.contains(kept))
            idleConnections.becameIdle(kept, transfer->statedKeepAliveSeconds(), monotonicSeconds());
        transfer->finish(code);
    }
}

void HttpClient::State::armTimer(long timeoutMilliseconds)
{
    // A zeroed setting disarms the timer, which is what curl's -1 (no deadline) asks for.
    itimerspec setting{};
    if (timeoutMilliseconds >= 0) {
        // curl's zero means "at once"; a zero setting would disarm the timer.
        long nanoseconds = std::max(timeoutMilliseconds * 1'000'000L, 1L);
        setting.it_value.tv_sec = nanoseconds / 1'000'000'000L;
        setting.it_value.tv_nsec = nanoseconds % 1'000'000'000L;
    }
    // Flags 0 make the time relative to now.
    timerfd_settime(timerDescriptor, 0, &setting, nullptr);
}

int HttpClient::State::onSocket(CURL*, curl_socket_t socket, int what, void* opaque, void*)
{
    auto* state = static_cast<State*>(opaque);
    fnd::RunLoop& loop = fnd::RunLoop::main();
    auto found = state->socketWatches.find(socket);
    // Curl no longer needs this socket polled. The connection may stay open and kept, and act then
    // treats it as idle because it is no longer in socketWatches.
    if (what == CURL_POLL_REMOVE) {
        if (found != state->socketWatches.end()) {
            loop.unwatch(found->second);
            state->socketWatches.erase(found);
        }
        return 0;
    }
    // Any other request means the socket carries an exchange, so it is no longer idle and
    // retireStale must not shut it down.
    state->idleConnections.forget(socket);
    unsigned events = ((what & CURL_POLL_IN) ? fnd::RunLoop::Readable : 0u)
        | ((what & CURL_POLL_OUT) ? fnd::RunLoop::Writable : 0u);
    if (found != state->socketWatches.end()) {
        loop.updateWatch(found->second, events);
        return 0;
    }
    // The watch translates run loop readiness into CURL_CSELECT flags for act.
    state->socketWatches[socket] = loop.watch(socket, events, [state](int fd, unsigned ready) {
        int flags = ((ready & fnd::RunLoop::Readable) ? CURL_CSELECT_IN : 0)
            | ((ready & fnd::RunLoop::Writable) ? CURL_CSELECT_OUT : 0);
        state->act(fd, flags);
    });
    return 0;
}

int HttpClient::State::onTimerChange(CURLM*, long timeoutMilliseconds, void* opaque)
{
    static_cast<State*>(opaque)->armTimer(timeoutMilliseconds);
    return 0;
}

int HttpClient::State::onCloseSocket(void* opaque, curl_socket_t socket)
{
    static_cast<State*>(opaque)->idleConnections.forget(socket);
    // Forgotten before closing, so retireStale never shuts down a descriptor number the system has
    // handed to someone else.
    return ::close(socket);
}

HttpClient::HttpClient()
    : HttpClient(Timeouts())
{
}

HttpClient::HttpClient(Timeouts timeouts)
    : m_timeouts(timeouts)
    , m_state(std::make_unique<State>())
{
}

HttpClient::~HttpClient() = default;

void HttpClient::prepareLibrary()
{
    initialiseCurlOnce();
}

HttpClient& HttpClient::shared()
{
    static HttpClient client;
    // Abandons the transfers in flight without calling them back.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("HTTP client", [] {
        // The State is replaced only while transfers are in flight; otherwise the current one,
        // idle connections included, stays.
        if (!client.m_state->transfers.empty())
            client.m_state = std::make_unique<State>();
    });
    return client;
}

void HttpClient::post(const std::string& url, const std::vector<FormPart>& parts, Completion completion,
                      uint64_t maximumBodyBytes)
{
    auto transfer = std::make_unique<CurlTransfer>(url, m_timeouts.connect, m_timeouts.total);
    transfer->setForm(parts);
    transfer->setMaximumBodyBytes(maximumBodyBytes);
    transfer->sendAtMostOnce();
    transfer->setCompletion(std::move(completion));
    m_state->start(std::move(transfer));
}

void HttpClient::get(const std::string& url, Completion completion, uint64_t maximumBodyBytes)
{
    auto transfer = std::make_unique<CurlTransfer>(url, m_timeouts.connect, m_timeouts.total);
    transfer->setMaximumBodyBytes(maximumBodyBytes);
    transfer->setCompletion(std::move(completion));
    m_state->start(std::move(transfer));
}

void HttpClient::postBody(const std::string& url, const std::string& contentType, std::string body, Timeouts timeouts,
                          Completion completion, uint64_t maximumBodyBytes)
{
    auto transfer = std::make_unique<CurlTransfer>(url, timeouts.connect, timeouts.total);
    transfer->setBody(contentType, std::move(body));
    transfer->setMaximumBodyBytes(maximumBodyBytes);
    transfer->sendAtMostOnce();
    transfer->setCompletion(std::move(completion));
    m_state->start(std::move(transfer));
}

void HttpClient::download(const std::string& url, const std::string& destinationPath, Progress progress,
                          Completion completion, uint64_t maximumBodyBytes)
{
    auto transfer = std::make_unique<CurlTransfer>(url, m_timeouts.connect, m_timeouts.total);
    std::string error;
    // setDownload can fail before any transfer starts; with nothing to finish, the failure is
    // queued directly as a no-reply result.
    if (!transfer->setDownload(destinationPath, m_timeouts.total, std::move(progress), error)) {
        queueFailure(std::move(completion), std::move(error));
        return;
    }
    transfer->setMaximumBodyBytes(maximumBodyBytes);
    transfer->setCompletion(std::move(completion));
    m_state->start(std::move(transfer));
}

} // namespace net
