#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "Engine/LongPoll.h"
#include "Engine/MemoryStream.h"
#include "Engine/RequestFraming.h"

class NonBlockingServer;

// One client connection of NonBlockingServer: its socket, the bytes received
// and not yet answered, the reply not yet sent, and where it stands.
//
// One thread at a time owns a connection. While its socket is armed in its
// epoll set (for one event: Reading, Writing, Draining, Queued) the worker
// that takes the event owns it, once it has turned the state to Busy under
// `mutex` (the time-outs, on any worker, may take it first); a long poll's hold (Held) belongs to nobody until its signal
// or its end queues it. `mutex` guards the state, the deadline and the hold;
// the owner alone touches the buffers.
class ServerConnection : public Waiter, public std::enable_shared_from_this<ServerConnection> {
public:
    using Clock = std::chrono::steady_clock;
    enum class State {
        Reading,  // armed: waiting for a request, or the rest of one
        Writing,  // armed: the reply waits for room in the socket
        Draining, // armed: refused; what the client still sends is dropped
        Queued,   // armed (for "writable", which fires at once): to be run again
        Busy,     // a worker owns it
        Held,     // a long poll waits for its signal or its hold's end
        Closed,
    };

    ServerConnection(NonBlockingServer& server, uint64_t id, int socket, int epoll, RequestFraming::Limits limits);
    ~ServerConnection() override;

    // Waiter: the signal the request is held on fired.
    void wake() override;

    // Reads what the client sent into `input`, up to a turn's worth so one
    // big body does not hold up the worker's other connections; false when
    // the connection failed.
    bool receive();
    // Reads what the client sent and drops it; false when the client is done
    // or gone.
    bool dropInput();
    // The reply's bytes still to send; true when all went, false when the
    // socket has no room for them yet. `failed` is set when the client is gone.
    bool flush(bool& failed);
    // Forgets the request just answered (its first `length` bytes), so the
    // next one is framed from its first byte; ends its hold.
    void finishRequest(size_t length);

    NonBlockingServer& server;
    const uint64_t id; // what its epoll set knows it by
    const int socket;
    const int epoll;   // the epoll set of the worker it was given to
    const Endpoints endpoints;
    const RequestFraming::Limits limits;

    std::mutex mutex;
    State state = State::Reading;
    Clock::time_point deadline;    // when the state's time runs out
    Clock::time_point holdEnds;    // the end of a long poll's hold, once held
    bool holding = false;          // the request has been held at least once
    bool holdEnded = false;        // the hold ran out; the next run answers
    WakeSignal* heldOn = nullptr;  // the signal of the current hold

    // The owner's alone.
    std::string input;             // received, from the first byte of the current request
    bool inputEnded = false;       // the client sends no more
    RequestFraming framing {limits};
    bool continueSent = false;     // "100 Continue" went for the current request
    bool closeAfterReply = false;
    size_t served = 0;             // requests answered on this connection
    Clock::time_point requestBegan;                  // the current request's first byte
    Clock::time_point lastActivity = Clock::now();  // the last byte received or reply sent
    std::string output;
    size_t outputSent = 0;
};
