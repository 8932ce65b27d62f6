/*
 * Moves one connection's bytes between its socket and its buffers for the worker that owns it.
 * receive() appends what arrived to `input`, flush() sends what is left of `output`, and
 * dropInput() discards what a refused client still sends. finishRequest() cuts the answered
 * request off the front of `input` and resets framing, so pipelined bytes already received become
 * the start of the next request. A long poll's signal comes back through wake(), which hands the
 * connection to the server to be run again.
 */
#include "Engine/ServerConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Engine/NonBlockingServer.h"

namespace {

// A connection that served a big request gives its memory back.
constexpr size_t kKeptCapacity = 1024 * 1024;
constexpr size_t kReadChunk = 64 * 1024;
// A turn reads at most 16 × 64 KiB = 1 MiB, so one big upload yields to the worker's other
// connections between turns.
constexpr size_t kReadPerTurn = 16 * kReadChunk;

} // namespace

ServerConnection::ServerConnection(NonBlockingServer& owner, uint64_t connectionId, int connectedSocket,
                                   int workerEpoll, RequestFraming::Limits framingLimits)
    : server(owner)
    , id(connectionId)
    , socket(connectedSocket)
    , epoll(workerEpoll)
    , endpoints(Endpoints::of(connectedSocket))
    , limits(framingLimits)
{
}

// The socket belongs to the connection and is closed only when the last shared pointer to it goes.
ServerConnection::~ServerConnection()
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void ServerConnection::wake()
{
    // False: the signal fired, as opposed to the hold running out.
    server.resume(shared_from_this(), false);
}

bool ServerConnection::receive()
{
    char buffer[kReadChunk];
    for (size_t taken = 0; taken < kReadPerTurn;) {
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received > 0) {
            const Clock::time_point now = Clock::now();
            // Only a request's first byte starts its clock; leftover pipelined bytes get theirs
            // from finishRequest().
            if (input.empty())
                requestBegan = now;
            lastActivity = now;
            input.append(buffer, static_cast<size_t>(received));
            taken += static_cast<size_t>(received);
            // Short of a full buffer: the socket has nothing more for now.
            if (static_cast<size_t>(received) < sizeof buffer)
                return true;
        } else if (received == 0) {
            // An orderly close: framing can now complete a body that runs to the end of the input.
            inputEnded = true;
            return true;
        } else if (errno != EINTR) {
            // Nothing to read yet is not a failure; any other error is.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
    // The turn's cap was reached; more bytes may still wait in the socket.
    return true;
}

bool ServerConnection::dropInput()
{
    char dropped[kReadChunk];
    const ssize_t received = ::recv(socket, dropped, sizeof dropped, 0);
    // EINTR counts as still connected; a zero read (client done) or any other error gives false.
    return received > 0 || (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

bool ServerConnection::flush(bool& failed)
{
    while (outputSent < output.size()) {
        // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE; MSG_DONTWAIT
        // keeps the worker from blocking.
        const ssize_t sent = ::send(socket, output.data() + outputSent, output.size() - outputSent,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            outputSent += static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            // A full socket is not a failure: the caller waits for room. A zero send or any other
            // error is.
            failed = !(sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
            return false;
        }
    }
    lastActivity = Clock::now();
    if (output.capacity() > kKeptCapacity)
        std::string().swap(output);
    return true;
}

void ServerConnection::finishRequest(size_t length)
{
    input.erase(0, length);
    // Shrinks only when what remains, such as a pipelined request, fits in half the kept capacity
    // (512 KiB).
    if (input.capacity() > kKeptCapacity && input.size() < kKeptCapacity / 2)
        input.shrink_to_fit();
    // The old framing's offsets count from the answered request's first byte, so a fresh one is
    // needed.
    framing = RequestFraming(limits);
    continueSent = false;
    ++served;
    requestBegan = Clock::now();
    // The hold fields are shared with other threads, so they change only under the lock.
    std::lock_guard lock(mutex);
    holding = false;
    holdEnded = false;
}
