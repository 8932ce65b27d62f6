#include "Net/ImageLoader.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <utility>
#include <map>
#include <unordered_map>
#include <vector>
#include "Foundation/Clock.h"
#include "Foundation/Digest.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Net/Fetcher.h"
#include "Net/ImageMemoryCache.h"
#include "Net/Url.h"

namespace net {

namespace {

// Decoded pixels kept in memory, at most.
constexpr size_t kMemoryLimitBytes = 64u << 20;

// Pictures are read and decoded one at a time: a few huge ones at once would
// each hold their full-size pixels while they are reduced.
fnd::DispatchQueue& pictureQueue()
{
    static const std::shared_ptr<fnd::DispatchQueue> queue = fnd::DispatchQueue::createSerial("pictures");
    return *queue;
}

// A picture in memory is known by where it came from and the pixels it was made for.
std::string memoryKey(const std::string& source, const gfx::PixelBox& box)
{
    return source + "\n" + std::to_string(box.width) + "x" + std::to_string(box.height) + (box.fills ? " fill" : " fit");
}

std::string urlSource(const std::string& url)
{
    return "url " + url;
}

std::string fileSource(const std::string& path)
{
    return "file " + path;
}

// An answer that will not change when asked again: any status from the
// server below 500 (a refusal, a body over the cap).
bool failsForGood(const HttpResult& result)
{
    return result.status != 0 && result.status < 500;
}

// A picture file: a regular file no longer than a fetched picture may be,
// never read through a link, never waited on, never held past that size.
fnd::FileRead readPictureFile(const std::string& path)
{
    return fnd::readStoredFile(path, ImageLoader::kMaximumBodyBytes);
}

bool isMissing(const fnd::FileRead& read)
{
    return read.error == ENOENT;
}

gfx::ImagePtr decodeFile(const std::string& path, const gfx::PixelBox& box)
{
    fnd::FileRead read = readPictureFile(path);
    if (!read.contents && !isMissing(read))
        fnd::logf("ImageLoader: %s not read: %s", path.c_str(), read.problem.c_str());
    return read.contents ? gfx::Image::decode(*read.contents, 1, box) : nullptr;
}

// A cached picture that is no picture file of ours (a link, a FIFO, a folder,
// a file too large, bytes no decoder reads) would fail every time: it goes,
// and the picture is fetched again.
gfx::ImagePtr decodeCachedFile(const std::string& path, const gfx::PixelBox& box)
{
    fnd::FileRead read = readPictureFile(path);
    if (isMissing(read))
        return nullptr;
    gfx::ImagePtr image = read.contents ? gfx::Image::decode(*read.contents, 1, box) : nullptr;
    if (!image) {
        fnd::logf("ImageLoader: cached %s removed: %s", path.c_str(),
                  read.contents ? "the bytes are no picture" : read.problem.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    return image;
}

} // namespace

struct ImageLoader::State : std::enable_shared_from_this<State> {
    // A picture being made: its memory key and the pixels it is made for.
    struct Wanted {
        std::string key;
        gfx::PixelBox box;
    };

    ImageMemoryCache memory{kMemoryLimitBytes};
    // Addresses that failed: the clock time before which they are not fetched again.
    std::unordered_map<std::string, double> failedUntil;
    // The loads waiting for each picture being made, by memory key.
    std::map<std::string, std::vector<std::weak_ptr<Request>>> waiting;
    // The pictures waiting for each address being fetched.
    std::map<std::string, std::vector<Wanted>> fetching;

    // Runs `work` on the picture queue and then `then` on the main queue,
    // unless the loader's state was replaced in between.
    template <typename Work, typename Then>
    void inBackground(Work work, Then then)
    {
        pictureQueue().async([weak = weak_from_this(), work = std::move(work), then = std::move(then)]() mutable {
            auto result = work();
            fnd::RunLoop::main().postFromAnyThread(
                [weak = std::move(weak), then = std::move(then), result = std::move(result)]() mutable {
                    if (std::shared_ptr<State> state = weak.lock())
                        then(*state, std::move(result));
                });
        });
    }

    bool hasFailedLately(const std::string& url) const
    {
        auto found = failedUntil.find(url);
        return found != failedUntil.end() && fnd::Clock::current().now() < found->second;
    }

    // True for the first load of `key`, which starts making the picture.
    bool join(const std::string& key, const std::shared_ptr<Request>& request)
    {
        std::vector<std::weak_ptr<Request>>& waiters = waiting[key];
        waiters.push_back(request);
        return waiters.size() == 1;
    }

    void readCache(const std::string& url, const Wanted& wanted)
    {
        const std::string path = cacheFolder() + "/" + cacheFileName(url);
        inBackground(
            [path, box = wanted.box] { return decodeCachedFile(path, box); },
            [url, wanted](State& state, gfx::ImagePtr image) {
                if (image)
                    state.finish(wanted.key, std::move(image));
                else
                    state.fetch(url, wanted);
            });
    }

    void fetch(const std::string& url, const Wanted& wanted)
    {
        std::vector<Wanted>& pictures = fetching[url];
        pictures.push_back(wanted);
        if (pictures.size() > 1)
            return;
        Fetcher::current().get(url, kMaximumBodyBytes,
                               [weak = weak_from_this(), url](const HttpResult& result) {
                                   if (std::shared_ptr<State> state = weak.lock())
                                       state->fetched(url, result);
                               });
    }

    void fetched(const std::string& url, const HttpResult& result)
    {
        std::vector<Wanted> pictures = std::move(fetching[url]);
        fetching.erase(url);
        if (!result.succeeded()) {
            fnd::logf("ImageLoader: %s: %s", url.c_str(), result.error.c_str());
            rememberFailure(url, failsForGood(result));
            for (const Wanted& wanted : pictures)
                finish(wanted.key, nullptr);
            return;
        }
        auto bytes = std::make_shared<const std::string>(result.body);
        // The first picture made from the bytes keeps them on disk.
        std::string keepAt = cacheFolder() + "/" + cacheFileName(url);
        for (const Wanted& wanted : pictures) {
            inBackground(
                [bytes, box = wanted.box, keepAt = std::exchange(keepAt, std::string())] {
                    gfx::ImagePtr image = gfx::Image::decode(*bytes, 1, box);
                    if (image && !keepAt.empty())
                        keep(keepAt, *bytes);
                    return image;
                },
                [url, key = wanted.key](State& state, gfx::ImagePtr image) {
                    if (!image) {
                        fnd::logf("ImageLoader: %s: the reply is no picture", url.c_str());
                        state.rememberFailure(url, true);
                    }
                    state.finish(key, std::move(image));
                });
        }
    }

    static void keep(const std::string& path, const std::string& bytes)
    {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        fnd::FileWrite write = fnd::writeFileAtomically(path, bytes);
        if (!write.ok)
            fnd::logf("ImageLoader: could not cache %s: %s", path.c_str(), write.error.c_str());
    }

    void rememberFailure(const std::string& url, bool forGood)
    {
        failedUntil[url] = forGood ? std::numeric_limits<double>::infinity()
                                   : fnd::Clock::current().now() + kRetryAfterSeconds;
    }

    // Calls the completion of `request` with nothing, from the main queue.
    static void completeLater(const std::shared_ptr<Request>& request)
    {
        fnd::RunLoop::main().async([weakRequest = std::weak_ptr<Request>(request)] {
            std::shared_ptr<Request> waiting = weakRequest.lock();
            if (waiting && waiting->m_completion)
                Completion(std::move(waiting->m_completion))(nullptr);
        });
    }

    void finish(const std::string& key, gfx::ImagePtr image)
    {
        if (image)
            memory.put(key, image);
        std::vector<std::weak_ptr<Request>> waiters = std::move(waiting[key]);
        waiting.erase(key);
        for (const auto& waiter : waiters) {
            std::shared_ptr<Request> request = waiter.lock();
            if (!request || !request->m_completion)
                continue;
            // Taken out first: a completion runs once, even if it loads again.
            Completion completion = std::move(request->m_completion);
            completion(image);
        }
    }
};

ImageLoader::ImageLoader() : m_state(std::make_shared<State>()) {}

ImageLoader::~ImageLoader() = default;

ImageLoader& ImageLoader::shared()
{
    static ImageLoader loader;
    // Forgets the pictures in memory and drops the loads in flight, whose replies then land nowhere.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("image loader", [] { loader.m_state = std::make_shared<State>(); });
    return loader;
}

std::string ImageLoader::cacheFolder()
{
    return fnd::Paths::caches() + "/images";
}

std::string ImageLoader::cacheFileName(const std::string& url)
{
    return fnd::Digest::sha256Hex(url);
}

gfx::ImagePtr ImageLoader::cachedImage(const std::string& url, gfx::PixelBox box) const
{
    return m_state->memory.peek(memoryKey(urlSource(url), box));
}

void ImageLoader::clearMemory()
{
    m_state->memory.clear();
    m_state->failedUntil.clear();
}

std::shared_ptr<ImageLoader::Request> ImageLoader::load(const std::string& url, Completion completion,
                                                        gfx::PixelBox box)
{
    auto request = std::make_shared<Request>();
    request->m_completion = std::move(completion);
    if (!parseUrl(url)) {
        fnd::logf("ImageLoader: not an address: \"%s\"", url.c_str());
        State::completeLater(request);
        return request;
    }
    const std::string key = memoryKey(urlSource(url), box);
    if (gfx::ImagePtr image = m_state->memory.find(key)) {
        Completion done = std::move(request->m_completion);
        if (done)
            done(image);
        return request;
    }
    if (m_state->hasFailedLately(url)) {
        State::completeLater(request);
        return request;
    }
    if (m_state->join(key, request))
        m_state->readCache(url, {key, box});
    return request;
}

std::shared_ptr<ImageLoader::Request> ImageLoader::loadFile(const std::string& path, Completion completion,
                                                            gfx::PixelBox box)
{
    auto request = std::make_shared<Request>();
    request->m_completion = std::move(completion);
    const std::string key = memoryKey(fileSource(path), box);
    if (gfx::ImagePtr image = m_state->memory.find(key)) {
        Completion done = std::move(request->m_completion);
        if (done)
            done(image);
        return request;
    }
    if (m_state->join(key, request)) {
        m_state->inBackground([path, box] { return decodeFile(path, box); },
                              [key](State& state, gfx::ImagePtr image) { state.finish(key, std::move(image)); });
    }
    return request;
}

} // namespace net
