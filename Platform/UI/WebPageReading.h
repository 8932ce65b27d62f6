#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include "UI/WebPage.h"

// A page being read into a WebPage off the main thread, on a queue of its
// own: the shared background queue is never filled with pages, so however
// many pages are opened, the chat's history and every other background task
// go on as quickly as before. Each reading lives as long as its owner keeps
// it: dropped or abandoned, it stops within a few thousand steps and
// delivers nothing, so a page replaced or closed costs nothing more, and
// quitting never waits for one. Main thread only.
namespace ui {

class WebPageReading {
public:
    using Delivery = std::function<void(WebPage page)>;

    // Starts reading `html`; `deliver` gets the page on the main queue,
    // unless the reading is dropped or abandoned first.
    [[nodiscard]] static std::shared_ptr<WebPageReading> start(std::string html, Delivery deliver);

    ~WebPageReading() { abandon(); }
    WebPageReading(const WebPageReading&) = delete;
    WebPageReading& operator=(const WebPageReading&) = delete;

    void abandon() { m_abandoned->store(true); }

private:
    WebPageReading() = default;

    std::shared_ptr<std::atomic<bool>> m_abandoned = std::make_shared<std::atomic<bool>>(false);
};

} // namespace ui
