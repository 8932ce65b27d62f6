#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "Foundation/Value.h"
#include "NewestKept.h"

// A receiver's queue of messages for a long poll: each numbered from one
// counter, the newest kept. A poll names the last number it has seen.
struct SequencedMessage {
    int64_t seq;
    fnd::Value message;
};
using SequencedQueues = std::map<std::string, NewestKept<SequencedMessage>>;

// Forgets `receiver`'s messages up to `after` and gives the rest as
// [{"seq", "message"}], oldest first. Not thread-safe.
inline fnd::Value takeMessagesAfter(SequencedQueues& queues, const std::string& receiver, int64_t after)
{
    fnd::Value entries = fnd::Value::array();
    auto found = queues.find(receiver);
    if (found == queues.end())
        return entries;
    NewestKept<SequencedMessage>& queue = found->second;
    while (!queue.empty() && queue.oldest().seq <= after)
        queue.dropOldest();
    queue.forEach([&](const SequencedMessage& queued) {
        entries.push_back(fnd::Value{{"seq", queued.seq}, {"message", queued.message}});
    });
    return entries;
}
