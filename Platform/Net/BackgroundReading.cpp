/*
 * Keeps the one serial queue, made on first use, that readInBackground shares.
 */
#include "Net/BackgroundReading.h"

#include <memory>

namespace net {

fnd::DispatchQueue& replyReadingQueue()
{
    static const std::shared_ptr<fnd::DispatchQueue> queue = fnd::DispatchQueue::createSerial("net replies");
    return *queue;
}

} // namespace net
