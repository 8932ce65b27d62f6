#include "Engine/ServerConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Engine/NonBlockingServer.h"

namespace {

// A connection that served a big request gives its memory back.
constexpr size_t kKeptCapacity = 1024 * 1024;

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

ServerConnection::~ServerConnection()
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void ServerConnection::wake()
{
    server.resume(shared_from_this(), false);
}

bool ServerConnection::flush(bool& failed)
{
    while (outputSent < output.size()) {
        const ssize_t sent = ::send(socket, output.data() + outputSent, output.size() - outputSent,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            outputSent += static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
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
    if (input.capacity() > kKeptCapacity && input.size() < kKeptCapacity / 2)
        input.shrink_to_fit();
    framing = RequestFraming(limits);
    continueSent = false;
    ++served;
    requestBegan = Clock::now();
    std::lock_guard lock(mutex);
    holding = false;
    holdEnded = false;
}
