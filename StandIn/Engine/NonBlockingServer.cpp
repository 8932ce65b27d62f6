/*
 * Runs httplib's request handling over epoll instead of one blocking thread per connection. The
 * accept loop makes each socket non-blocking and registers it on one of kWorkers epoll sets, and
 * each worker waits on its own set for one-shot events. A connection's state, guarded by its own
 * mutex, decides which thread owns it; the thread that turns it Busy works on it until it re-arms
 * or closes it. Buffered bytes are framed and then fed to process_request through a MemoryStream.
 * A handler that asks to hold parks its connection on a WakeSignal until the signal fires or the
 * sweep finds the hold has run out.
 */
#include "Engine/NonBlockingServer.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "Engine/LongPoll.h"
#include "Engine/MemoryStream.h"
#include "Engine/ServerConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
using State = ServerConnection::State;
using Verdict = RequestFraming::Verdict;

// How often the workers look for time-outs and holds that ran out.
constexpr int kSweepMilliseconds = 200;
// The epoll set's word for "stop", beside the connections' ids (from 1).
constexpr uint64_t kStopToken = 0;

// Sent by hand when the client asked for "Expect: 100-continue" and its body has not yet arrived.
constexpr const char* kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// The library's accept loop hands each connection to its task queue; taking
// one over only registers its socket, so that runs on the accepting thread.
class RunAtOnce : public httplib::TaskQueue {
public:
    // Runs each task on the accepting thread, which is short because process_and_close_socket only
    // registers the socket.
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override { }
};

Clock::duration seconds(double count)
{
    // Keeps fractions: 0.5 becomes half a second in the clock's ticks.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(count));
}

// A refusal made before the library saw the request, in the library's form.
std::string refusal(int status)
{
    // This file calls it only with 413 and 431; any other status would get the 431 reason.
    const char* reason = status == 413 ? "Payload Too Large" : "Request Header Fields Too Large";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

} // namespace

NonBlockingServer::NonBlockingServer()
{
    // Makes the library hand accepted connections to RunAtOnce.
    new_task_queue = [] { return new RunAtOnce; };
}

NonBlockingServer::~NonBlockingServer()
{
    for (int epoll : m_epolls)
        ::close(epoll);
    if (m_stopSignal >= 0)
        ::close(m_stopSignal);
}

bool NonBlockingServer::serve()
{
    // The library listens with a queue of 5, which drops connections in a burst.
    if (m_stopping || svr_sock_ == INVALID_SOCKET || ::listen(svr_sock_, kListenQueue) != 0)
        return false;
    // One eventfd shared by every worker's epoll set.
    m_stopSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopSignal < 0)
        return false;
    // Never read, so once written it wakes every worker's wait.
    epoll_event stop {};
    stop.events = EPOLLIN;
    // Added without EPOLLONESHOT, so once written it stays ready in every set.
    stop.data.u64 = kStopToken;
    for (size_t worker = 0; worker < kWorkers; ++worker) {
        const int epoll = epoll_create1(EPOLL_CLOEXEC);
        // A failure here leaves the sets already made in m_epolls for the destructor to close.
        if (epoll < 0)
            return false;
        m_epolls.push_back(epoll);
        if (epoll_ctl(epoll, EPOLL_CTL_ADD, m_stopSignal, &stop) != 0)
            return false;
    }
    // One thread per epoll set, each running work() on its own set.
    m_workers = std::make_unique<httplib::ThreadPool>(kWorkers);
    for (int epoll : m_epolls)
        m_workers->enqueue([this, epoll] { work(epoll); });

    // Blocks in the library's accept loop until the listening socket is shut down or fails.
    const bool listened = listen_after_bind();
    // Marks stopping even when the loop ended by itself, so the workers leave; `asked` is true
    // when shutDown() ended it, which counts as success.
    const bool asked = m_stopping.exchange(true);

    const uint64_t one = 1;
    if (::write(m_stopSignal, &one, sizeof one) != sizeof one)
        std::perror("standin-server: cannot stop the workers");
    // Lets the workers finish before their connections are dropped.
    m_workers->shutdown();
    std::lock_guard lock(m_connectionsMutex);
    // Releasing the map's pointers lets each connection close with its last owner.
    m_connections.clear();
    return listened || asked;
}

void NonBlockingServer::shutDown()
{
    if (m_stopping.exchange(true))
        return;
    // Ends the library's accept loop, whether or not it has begun.
    const socket_t listening = svr_sock_;
    if (listening != INVALID_SOCKET)
        ::shutdown(listening, SHUT_RDWR);
}

bool NonBlockingServer::process_and_close_socket(socket_t socket)
{
    // Workers touch a socket only when epoll reports it ready, so it must never block them.
    const int flags = fcntl(socket, F_GETFL);
    if (m_stopping || flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::close(socket);
        return false;
    }
    std::shared_ptr<ServerConnection> connection;
    {
        std::lock_guard lock(m_connectionsMutex);
        // Ids start at 1, so none is kStopToken, and they spread connections round-robin: with 4
        // sets, ids 1 to 4 go to sets 1, 2, 3 and 0.
        ++m_lastId;
        const int epoll = m_epolls[m_lastId % m_epolls.size()];
        connection = std::make_shared<ServerConnection>(*this, m_lastId, socket, epoll, limits());
        // Its time is set before the time-outs can see it.
        connection->deadline = connection->lastActivity + std::chrono::seconds(keep_alive_timeout_sec_);
        m_connections.emplace(connection->id, connection);
    }
    epoll_event event {};
    // EPOLLONESHOT disarms the socket after one event, so only one worker gets it until arm()
    // enables it again.
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.u64 = connection->id;
    if (epoll_ctl(connection->epoll, EPOLL_CTL_ADD, socket, &event) == 0)
        return true;
    // The connection is already in the map, so close() removes it there.
    close(*connection);
    return false;
}

void NonBlockingServer::work(int epoll)
{
    while (!m_stopping) {
        epoll_event event {};
        // Returns after at most kSweepMilliseconds even when nothing happens, so sweeps keep
        // running; the stop token only wakes the loop to recheck m_stopping.
        if (epoll_wait(epoll, &event, 1, kSweepMilliseconds) == 1 && event.data.u64 != kStopToken)
            handle(event.data.u64);
        const Clock::rep now = Clock::now().time_since_epoch().count();
        // Two workers may both pass the time check, but try_lock lets just one of them sweep and
        // the other moves on without waiting.
        if (now >= m_nextSweep && m_sweepMutex.try_lock()) {
            m_nextSweep = (Clock::now() + std::chrono::milliseconds(kSweepMilliseconds)).time_since_epoch().count();
            endExpired();
            m_sweepMutex.unlock();
        }
    }
}

// The connection's socket fired its one armed event; the first to turn its
// state to Busy owns it (the time-outs may have ended it meanwhile).
void NonBlockingServer::handle(uint64_t id)
{
    std::shared_ptr<ServerConnection> connection;
    {
        std::lock_guard lock(m_connectionsMutex);
        auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        // This reference keeps the connection alive even if another thread erases it from the map.
        connection = found->second;
    }
    State armed;
    {
        std::lock_guard lock(connection->mutex);
        armed = connection->state;
        // Busy, Held or Closed means another thread owns or has ended the connection, so a stale
        // event is ignored.
        if (armed != State::Reading && armed != State::Writing && armed != State::Draining && armed != State::Queued)
            return;
        connection->state = State::Busy;
    }
    switch (armed) {
    case State::Reading:
        // A failed receive closes the connection; otherwise, once a request is framed, it runs at
        // once on this thread.
        if (!connection->receive())
            close(*connection);
        else if (nextRequest(*connection))
            runRequests(connection);
        break;
    case State::Writing:
        sendRest(connection);
        break;
    case State::Draining:
        drain(*connection);
        break;
    case State::Queued:
        // A held request woken by resume(): the same request runs again from the start.
        runRequests(connection);
        break;
    case State::Busy:
    case State::Held:
    case State::Closed:
        break;
    }
}

bool NonBlockingServer::nextRequest(ServerConnection& connection)
{
    // Frames everything buffered so far; inputEnded tells the framing that the peer has stopped
    // sending.
    switch (connection.framing.examine(connection.input, connection.inputEnded)) {
    case Verdict::Complete:
        return true;
    case Verdict::Unframeable:
        // The request still goes to the library to answer, but the connection closes afterwards,
        // since where the next request starts cannot be found.
        connection.closeAfterReply = true;
        return true;
    case Verdict::BodyTooLarge:
        refuse(connection, 413);
        return false;
    case Verdict::HeaderTooLarge:
        refuse(connection, 431);
        return false;
    case Verdict::Incomplete:
        break;
    }
    // The peer stopped sending in the middle of a request, so nothing more can complete it.
    if (connection.inputEnded) {
        close(connection);
        return false;
    }
    // A client that waits for leave to send its body gets it at once; the
    // library, which would give it, is told it went (see runRequests()).
    if (connection.framing.expectsContinue() && !connection.continueSent) {
        connection.continueSent = true;
        if (::send(connection.socket, kContinue, std::char_traits<char>::length(kContinue), MSG_NOSIGNAL) < 0) {
            close(connection);
            return false;
        }
    }
    waitForRequest(connection);
    return false;
}

void NonBlockingServer::runRequests(const std::shared_ptr<ServerConnection>& connection)
{
    ServerConnection& client = *connection;
    do {
        const size_t length = client.framing.length();
        client.output.clear();
        client.outputSent = 0;
        MemoryStream stream(std::string_view(client.input.data(), length), client.output, client.endpoints,
                            client.socket);
        // Carries holdEnded to the handlers, so after a hold has run out they answer with what
        // they have.
        longPoll::Hold held {client.holdEnded};
        // The library ends a kept-open connection at its last allowed request.
        const bool lastAllowed = client.served + 1 >= keep_alive_max_count_;
        bool clientCloses = false;
        bool answered = false;
        {
            longPoll::HoldScope scope(held);
            answered = process_request(stream, lastAllowed, clientCloses,
                                       [continueSent = client.continueSent](httplib::Request& request) {
                                           if (continueSent)
                                               request.headers.erase("Expect");
                                       });
        }
        // A handler asked to hold: the request stays in input, unanswered, to run again when
        // woken.
        if (held.signal)
            return hold(connection, held);
        // When the library read less of a request than framing found, the two
        // disagree on it, and nothing after it on the connection can be trusted.
        if (!answered || clientCloses || lastAllowed || stream.consumed() < length)
            client.closeAfterReply = true;
        client.finishRequest(length);
        bool failed = false;
        // flush() is false while bytes remain unsent; `failed` separates a send error from a full
        // socket buffer.
        if (!client.flush(failed))
            return failed ? close(client) : waitForRoom(client);
        if (client.closeAfterReply)
            return close(client);
    } while (nextRequest(client));
}

void NonBlockingServer::sendRest(const std::shared_ptr<ServerConnection>& connection)
{
    bool failed = false;
    if (!connection->flush(failed))
        return failed ? close(*connection) : waitForRoom(*connection);
    if (connection->closeAfterReply)
        return close(*connection);
    if (nextRequest(*connection))
        runRequests(connection);
}

void NonBlockingServer::drain(ServerConnection& connection)
{
    // Keeps reading and dropping the input; when dropInput() fails, the connection closes.
    if (!connection.dropInput())
        return close(connection);
    std::lock_guard lock(connection.mutex);
    connection.state = State::Draining;
    arm(connection, EPOLLIN);
}

void NonBlockingServer::waitForRequest(ServerConnection& connection)
{
    std::lock_guard lock(connection.mutex);
    connection.state = State::Reading;
    // An idle connection gets the keep-alive time-out. A partial request gets the earlier of its
    // whole-request limit and the read time-out since its last activity: began at t,
    // m_requestSeconds 30, read time-out 5 s, active at t+28, so the deadline is t+30.
    connection.deadline = connection.input.empty()
        ? connection.lastActivity + std::chrono::seconds(keep_alive_timeout_sec_)
        : std::min(connection.requestBegan + seconds(m_requestSeconds),
                   connection.lastActivity + std::chrono::seconds(read_timeout_sec_)
                       + std::chrono::microseconds(read_timeout_usec_));
    arm(connection, EPOLLIN);
}

void NonBlockingServer::waitForRoom(ServerConnection& connection)
{
    std::lock_guard lock(connection.mutex);
    connection.state = State::Writing;
    // Counted from now, since waiting for room starts afresh with each full buffer.
    connection.deadline = Clock::now() + std::chrono::seconds(write_timeout_sec_)
        + std::chrono::microseconds(write_timeout_usec_);
    arm(connection, EPOLLOUT);
}

void NonBlockingServer::refuse(ServerConnection& connection, int status)
{
    const std::string answer = refusal(status);
    // A short send closes at once rather than keeping any unsent part of the refusal.
    if (::send(connection.socket, answer.data(), answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size()))
        return close(connection);
    ::shutdown(connection.socket, SHUT_WR);
    connection.input.clear();
    connection.input.shrink_to_fit();
    std::lock_guard lock(connection.mutex);
    connection.state = State::Draining;
    connection.deadline = Clock::now() + seconds(kDrainSeconds);
    arm(connection, EPOLLIN);
}

void NonBlockingServer::hold(const std::shared_ptr<ServerConnection>& connection, const longPoll::Hold& held)
{
    {
        std::lock_guard lock(connection->mutex);
        connection->state = State::Held;
        // Set only on the first hold, so holding again after a wake keeps the first end: a 30 s
        // hold begun at t and renewed at t+10 still ends at t+30.
        if (!connection->holding)
            connection->holdEnds = Clock::now() + seconds(held.seconds);
        connection->holding = true;
        connection->heldOn = held.signal;
    }
    // Called after the connection's lock is released, since hold() may call the waiter's wake() at
    // once.
    held.signal->hold(connection, held.seenGeneration);
}

void NonBlockingServer::resume(const std::shared_ptr<ServerConnection>& connection, bool holdEnded)
{
    WakeSignal* signal = nullptr;
    {
        std::lock_guard lock(connection->mutex);
        // Only a held connection resumes, so a second wake, or the sweep after a wake, does
        // nothing.
        if (connection->state != State::Held)
            return;
        connection->state = State::Queued;
        connection->holdEnded = holdEnded;
        signal = std::exchange(connection->heldOn, nullptr);
        // A socket with nothing unsent is writable: a worker takes it at once.
        arm(*connection, EPOLLOUT);
    }
    // A hold that timed out is still on the signal's list; a woken one was already removed when
    // notifyAll() took the list.
    if (holdEnded)
        signal->release(*connection);
}

void NonBlockingServer::arm(ServerConnection& connection, uint32_t events)
{
    epoll_event event {};
    event.events = events | EPOLLONESHOT;
    event.data.u64 = connection.id;
    // MOD re-enables the one-shot registration that the last event disarmed.
    epoll_ctl(connection.epoll, EPOLL_CTL_MOD, connection.socket, &event);
}

// The socket closes with the connection's last owner.
void NonBlockingServer::close(ServerConnection& connection)
{
    {
        std::lock_guard lock(connection.mutex);
        connection.state = State::Closed;
    }
    std::shared_ptr<ServerConnection> last;
    // `last` is declared before this lock, so it is destroyed after the lock is released and the
    // socket closes outside m_connectionsMutex.
    std::lock_guard lock(m_connectionsMutex);
    auto found = m_connections.find(connection.id);
    if (found != m_connections.end()) {
        last = std::move(found->second);
        m_connections.erase(found);
    }
}

void NonBlockingServer::endExpired()
{
    const Clock::time_point now = Clock::now();
    std::vector<std::shared_ptr<ServerConnection>> expired;
    std::vector<std::shared_ptr<ServerConnection>> holdsEnded;
    {
        std::lock_guard lock(m_connectionsMutex);
        for (const auto& [id, connection] : m_connections) {
            // Each connection's mutex is taken inside m_connectionsMutex, always in that order.
            std::lock_guard connectionLock(connection->mutex);
            const State state = connection->state;
            if (state == State::Held && now >= connection->holdEnds) {
                holdsEnded.push_back(connection);
            } else if ((state == State::Reading || state == State::Writing || state == State::Draining)
                       && now >= connection->deadline) {
                // Taken from whichever worker might get its event meanwhile.
                connection->state = State::Busy;
                expired.push_back(connection);
            }
        }
    }
    // Ended after the map's lock is released, because close() takes m_connectionsMutex again.
    for (const auto& connection : expired)
        close(*connection);
    for (const auto& connection : holdsEnded)
        resume(connection, true);
}
