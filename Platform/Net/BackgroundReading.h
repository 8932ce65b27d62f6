#pragma once
#include <utility>
#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"
#include "Net/HttpResult.h"

// Reading a reply off the main thread, so that a large one (parsing it,
// freeing it) freezes no frame:
//
//   net::readInBackground(std::move(exchange),
//       [](const net::HttpResult& exchange) { return fnd::parseJSON(exchange.body); },  // a worker
//       [weak](std::optional<fnd::Value>& reply) { ... });                               // the main queue
//
// `read` runs on the queue of replies, one reply at a time in the order they
// were handed over, and must touch nothing but what it is given and what is
// safe from any thread (the log); it returns a plain value. `use` then runs
// with that value on the main queue, and the value is freed on the queue of
// replies afterwards. Under the test host background queues run inline.
namespace net {

fnd::DispatchQueue& replyReadingQueue();

template <typename Read, typename Use>
void readInBackground(HttpResult exchange, Read read, Use use)
{
    replyReadingQueue().async(
        [exchange = std::move(exchange), read = std::move(read), use = std::move(use)]() mutable {
            auto value = read(exchange);
            exchange = HttpResult();
            fnd::RunLoop::main().postFromAnyThread([value = std::move(value), use = std::move(use)]() mutable {
                use(value);
                replyReadingQueue().async([spent = std::move(value)] {});
            });
        });
}

} // namespace net
