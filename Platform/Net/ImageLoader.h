#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Image.h"

// The one road for pictures that are not the application's own: from an
// address, through the current net::Fetcher with a body cap; decoded, and
// reduced to the pixels the view shows, on a background queue; kept in a
// memory cache (the most recently used, up to a size, by source and size
// shown) and, for addresses, a disk cache of the fetched bytes in
// Library/Caches/images/, which clearing the caches empties. A disk file is
// named by a hash of its address, never by anything the server sent. An
// address that failed is not fetched again at every showing.
//
// A load lives as long as the caller keeps its Request: dropping it, or
// calling cancel(), means the completion is never called, so a late picture
// cannot land in a view that has moved on. Loads of one address share one
// fetch. Main thread only; completions run on the main thread.
namespace net {

class ImageLoader {
public:
    // The picture, or nullptr when the address is invalid, the fetch failed
    // (or failed a short while ago), the body passed the cap, or the bytes
    // are no picture.
    using Completion = std::function<void(gfx::ImagePtr image)>;

    class Request {
    public:
        void cancel() { m_completion = nullptr; }

    private:
        friend class ImageLoader;
        Completion m_completion;
    };

    // The longest body a picture may have; a reply stated or growing longer
    // is refused without being read. The service takes no upload larger.
    static constexpr uint64_t kMaximumBodyBytes = 16u << 20;
    // How long, in seconds of the application's clock, an address that got
    // no answer (no connection, a time-out, a server error from 500 up) is
    // not fetched again. One that was answered and still gave no picture (a
    // refusal, a body over the cap, bytes that are no picture) is not fetched
    // again until clearMemory().
    static constexpr double kRetryAfterSeconds = 60;

    ImageLoader();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The loader of the application and its image views, made on first use.
    static ImageLoader& shared();

    // The picture at `url` reduced to what `box` shows (gfx::reducedPixelSize;
    // an empty box keeps every pixel). Only an absolute http or https address
    // is fetched. A picture in memory completes before load() returns;
    // otherwise the completion comes later from the main queue.
    [[nodiscard]] std::shared_ptr<Request> load(const std::string& url, Completion completion,
                                                gfx::PixelBox box = {});
    // The same for a picture file of this client's own (a chat picture being
    // sent), by its path: read and decoded on the background queue, never
    // fetched and never taken from a server's reply.
    [[nodiscard]] std::shared_ptr<Request> loadFile(const std::string& path, Completion completion,
                                                    gfx::PixelBox box = {});
    // The picture of `url` for `box` if memory holds it; nullptr otherwise.
    gfx::ImagePtr cachedImage(const std::string& url, gfx::PixelBox box = {}) const;
    // Forgets the pictures in memory and the addresses that failed.
    void clearMemory();

    // Library/Caches/images under the data folder in use.
    static std::string cacheFolder();
    // The disk file of an address: the hex SHA-256 of the address.
    static std::string cacheFileName(const std::string& url);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace net
