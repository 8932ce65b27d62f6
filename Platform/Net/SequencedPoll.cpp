/*
 * State holds the poll's settings and cursor and is shared. The SequencedPoll owns it, while the
 * HTTP completion, the background result and the retry timer hold only weak references, so a
 * destroyed poll gets no further callbacks. Each round goes from poll() through postBody and
 * readInBackground, where the body is repaired, read and taken apart by batchOf off the main
 * thread. It ends in answered() on the main thread, which either schedules one retry or delivers
 * and starts the next round.
 */
#include "Net/SequencedPoll.h"

#include <algorithm>
#include <chrono>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Foundation/Utf8Repair.h"
#include "Net/BackgroundReading.h"
#include "Net/HttpClient.h"

namespace net {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr double kConnectSeconds = 15;

using SteadyClock = std::chrono::steady_clock;

} // namespace

struct SequencedPoll::State : std::enable_shared_from_this<State> {
    std::string url;
    fnd::Value body;
    Reader read;
    Delivery deliver;
    uint64_t maximumReplyBytes = 0;
    HttpClient http;
    int64_t cursor = 0;
    std::shared_ptr<fnd::Timer> retry;

    void poll()
    {
        // Copied per round so the stored body is never changed; "after" carries the current
        // cursor, 0 before any reply.
        fnd::Value asked = body;
        asked["after"] = cursor;
        // Taken before the post, so `read` is given the whole exchange's duration in seconds.
        const SteadyClock::time_point start = SteadyClock::now();
        std::weak_ptr<State> weak = weak_from_this();
        http.postBody(
            url, kJsonType, asked.dump(-1, ' ', false, fnd::Value::error_handler_t::replace),
            {kConnectSeconds, kPollTimeoutSeconds},
            [weak, start, url = url, read = read](HttpResult exchange) {
                // The State is gone, so the poll was destroyed while the request was out: nothing
                // is read.
                if (weak.expired())
                    return;
                const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
                readInBackground(
                    std::move(exchange),
                    [url, read, seconds](HttpResult& answer) {
                        // One message's broken bytes or lone surrogate must not make the
                        // whole reply unreadable, and the poll ask for it again for ever.
                        if (fnd::repairUtf8(answer.body))
                            fnd::log("poll: the reply of " + url +
                                     " held bytes that are not UTF-8; read with U+FFFD in their place");
                        if (fnd::repairSurrogateEscapes(answer.body))
                            fnd::log("poll: the reply of " + url +
                                     " held escapes of lone surrogates; read with U+FFFD in their place");
                        return batchOf(read(answer, seconds));
                    },
                    [weak](std::optional<Batch>& batch) {
                        if (auto self = weak.lock())
                            self->answered(std::move(batch));
                    });
            },
            maximumReplyBytes);
    }

    // What a reply brings: its messages and the highest seq among them.
    struct Batch {
        fnd::Value messages = fnd::Value::array();
        int64_t lastSeq = 0;
    };

    // Off the main thread: the reply's entries are taken apart there too.
    static std::optional<Batch> batchOf(std::optional<fnd::Value> reply)
    {
        // A failed read yields nullopt, which answered() turns into a retry; a reply that is not
        // an object yields an empty batch, which counts as an answer and polls again at once.
        if (!reply)
            return std::nullopt;
        Batch batch;
        if (!fnd::isObject(*reply))
            return batch;
        fnd::Value& entries = (*reply)["messages"];
        if (entries.is_array()) {
            // Example: seqs 6, 8 and 7 give lastSeq 8; an entry that is not an object keeps its
            // place in the array as a null message.
            for (fnd::Value& entry : entries) {
                batch.lastSeq = std::max<int64_t>(batch.lastSeq,
                                                  static_cast<int64_t>(fnd::doubleValue(fnd::at(entry, "seq"))));
                batch.messages.push_back(fnd::isObject(entry) ? std::move(entry["message"]) : fnd::Value());
            }
        }
        return batch;
    }

    void answered(std::optional<Batch> batch)
    {
        if (!batch) {
            std::weak_ptr<State> weak = weak_from_this();
            retry = fnd::Timer::schedule(kRetrySeconds, false, [weak](fnd::Timer&) {
                if (auto self = weak.lock())
                    self->poll();
            }, fnd::RunLoop::Mode::Common);
            return;
        }
        // max keeps the cursor from going back, as an empty batch's lastSeq of 0 would otherwise
        // do.
        cursor = std::max(cursor, batch->lastSeq);
        // The delivery may end this poll; it must not be used after.
        std::shared_ptr<State> keep = shared_from_this();
        if (!batch->messages.empty() && deliver)
            deliver(std::move(batch->messages));
        // The destructor clears deliver, so a poll destroyed during the delivery sends no next
        // request.
        if (deliver)
            poll();
    }
};

SequencedPoll::SequencedPoll(std::string url, fnd::Value body, Reader read, Delivery deliver,
                             uint64_t maximumReplyBytes)
    : m_state(std::make_shared<State>())
{
    m_state->maximumReplyBytes = maximumReplyBytes;
    m_state->url = std::move(url);
    m_state->body = std::move(body);
    m_state->read = std::move(read);
    m_state->deliver = std::move(deliver);
}

SequencedPoll::~SequencedPoll()
{
    // Clearing deliver matters when this runs inside a delivery, while answered() still holds
    // State alive: no next poll is sent.
    m_state->deliver = nullptr;
    if (m_state->retry)
        m_state->retry->invalidate();
}

void SequencedPoll::start() { m_state->poll(); }

} // namespace net
