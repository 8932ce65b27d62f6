#include "UI/WebPageReading.h"

#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"

namespace ui {

namespace {

// The queue pages are read on. When the process ends and statics are torn
// down, a reading still going is told to stop before the queue's thread is
// joined, so the thread ends at once.
class PageQueue {
public:
    static PageQueue& shared()
    {
        static PageQueue queue;
        return queue;
    }

    ~PageQueue()
    {
        m_ending->store(true);
        m_queue.reset();
    }

    fnd::DispatchQueue& queue() { return *m_queue; }
    const std::shared_ptr<std::atomic<bool>>& ending() const { return m_ending; }

private:
    PageQueue() = default;

    std::shared_ptr<std::atomic<bool>> m_ending = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<fnd::DispatchQueue> m_queue = fnd::DispatchQueue::createSerial("web pages");
};

} // namespace

std::shared_ptr<WebPageReading> WebPageReading::start(std::string html, Delivery deliver)
{
    std::shared_ptr<WebPageReading> reading(new WebPageReading());
    PageQueue& pages = PageQueue::shared();
    pages.queue().async([html = std::move(html), deliver = std::move(deliver), abandoned = reading->m_abandoned,
                         ending = pages.ending()]() mutable {
        const auto stop = [&abandoned, &ending] { return abandoned->load() || ending->load(); };
        if (stop())
            return;
        WebPage page;
        readWebPage(std::move(html), page, stop);
        if (stop())
            return; // what was read is freed here, off the main thread
        fnd::RunLoop::main().postFromAnyThread(
            [deliver = std::move(deliver), page = std::move(page), abandoned = std::move(abandoned)]() mutable {
                if (!abandoned->load())
                    deliver(std::move(page));
            });
    });
    return reading;
}

} // namespace ui
