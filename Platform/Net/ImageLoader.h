#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Image.h"

// Pictures from addresses, through the current net::Fetcher, with a memory
// cache (the most recently used pictures, up to a size) and a disk cache in
// Library/Caches/images/, which clearing the caches empties. A disk file is
// named by a hash of its address, never by anything the server sent.
//
// A load lives as long as the caller keeps its Request: dropping it, or
// calling cancel(), means the completion is never called, so a late picture
// cannot land in a view that has moved on. Loads of one address share one
// fetch. Main thread only; completions run on the main thread.
namespace net {

class ImageLoader {
public:
    // The picture, or nullptr when the address is invalid, the fetch failed or
    // the bytes are no picture.
    using Completion = std::function<void(gfx::ImagePtr image)>;

    class Request {
    public:
        void cancel() { m_completion = nullptr; }

    private:
        friend class ImageLoader;
        Completion m_completion;
    };

    ImageLoader();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The loader of the application and its image views, made on first use.
    static ImageLoader& shared();

    // A cached picture completes before load() returns; otherwise the
    // completion comes later from the main queue.
    [[nodiscard]] std::shared_ptr<Request> load(const std::string& url, Completion completion);
    // From memory or disk; nullptr when neither has it.
    gfx::ImagePtr cachedImage(const std::string& url);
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
