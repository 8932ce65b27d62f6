#include "Net/ImageLoader.h"

#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>
#include "Foundation/Digest.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Net/Fetcher.h"
#include "Net/Url.h"

namespace net {

namespace {

// Decoded pixels kept in memory, at most.
constexpr size_t kMemoryLimitBytes = 64u << 20;

size_t costOf(const gfx::Image& image)
{
    return static_cast<size_t>(image.pixelWidth()) * static_cast<size_t>(image.pixelHeight()) * 4;
}

} // namespace

struct ImageLoader::State {
    // Most recently used first.
    std::list<std::pair<std::string, gfx::ImagePtr>> memory;
    std::unordered_map<std::string, decltype(memory)::iterator> memoryIndex;
    size_t memoryBytes = 0;
    // The loads waiting for each address being fetched.
    std::map<std::string, std::vector<std::weak_ptr<Request>>> waiting;

    gfx::ImagePtr fromMemory(const std::string& url)
    {
        auto found = memoryIndex.find(url);
        if (found == memoryIndex.end())
            return nullptr;
        memory.splice(memory.begin(), memory, found->second);
        return found->second->second;
    }

    void remember(const std::string& url, gfx::ImagePtr image)
    {
        if (auto found = memoryIndex.find(url); found != memoryIndex.end()) {
            memoryBytes -= costOf(*found->second->second);
            memory.erase(found->second);
            memoryIndex.erase(found);
        }
        memoryBytes += costOf(*image);
        memory.emplace_front(url, std::move(image));
        memoryIndex[url] = memory.begin();
        while (memoryBytes > kMemoryLimitBytes && memory.size() > 1) {
            memoryBytes -= costOf(*memory.back().second);
            memoryIndex.erase(memory.back().first);
            memory.pop_back();
        }
    }

    gfx::ImagePtr fromDisk(const std::string& url)
    {
        std::string path = cacheFolder() + "/" + cacheFileName(url);
        fnd::FileRead read = fnd::readWholeFile(path);
        if (!read.contents)
            return nullptr;
        gfx::ImagePtr image = gfx::Image::decode(*read.contents);
        if (!image) {
            // A damaged file would fail every time: drop it and fetch again.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return nullptr;
        }
        remember(url, image);
        return image;
    }

    void store(const std::string& url, const std::string& bytes)
    {
        std::error_code error;
        std::filesystem::create_directories(cacheFolder(), error);
        fnd::FileWrite write = fnd::writeFileAtomically(cacheFolder() + "/" + cacheFileName(url), bytes);
        if (!write.ok)
            fnd::logf("ImageLoader: could not cache %s: %s", url.c_str(), write.error.c_str());
    }

    void finish(const std::string& url, const HttpResult& result)
    {
        gfx::ImagePtr image;
        if (!result.succeeded()) {
            fnd::logf("ImageLoader: %s: %s", url.c_str(), result.error.c_str());
        } else if (!(image = gfx::Image::decode(result.body))) {
            fnd::logf("ImageLoader: %s: the reply is no picture", url.c_str());
        } else {
            remember(url, image);
            store(url, result.body);
        }
        std::vector<std::weak_ptr<Request>> waiters = std::move(waiting[url]);
        waiting.erase(url);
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

gfx::ImagePtr ImageLoader::cachedImage(const std::string& url)
{
    if (gfx::ImagePtr image = m_state->fromMemory(url))
        return image;
    return m_state->fromDisk(url);
}

void ImageLoader::clearMemory()
{
    m_state->memory.clear();
    m_state->memoryIndex.clear();
    m_state->memoryBytes = 0;
}

std::shared_ptr<ImageLoader::Request> ImageLoader::load(const std::string& url, Completion completion)
{
    auto request = std::make_shared<Request>();
    request->m_completion = std::move(completion);
    if (!parseUrl(url)) {
        fnd::logf("ImageLoader: not an address: \"%s\"", url.c_str());
        fnd::RunLoop::main().async([weakRequest = std::weak_ptr<Request>(request)] {
            std::shared_ptr<Request> waiting = weakRequest.lock();
            if (waiting && waiting->m_completion)
                Completion(std::move(waiting->m_completion))(nullptr);
        });
        return request;
    }
    if (gfx::ImagePtr image = cachedImage(url)) {
        Completion done = std::move(request->m_completion);
        if (done)
            done(image);
        return request;
    }
    std::vector<std::weak_ptr<Request>>& waiters = m_state->waiting[url];
    waiters.push_back(request);
    if (waiters.size() == 1) {
        Fetcher::current().get(url, [weakState = std::weak_ptr<State>(m_state), url](const HttpResult& result) {
            if (std::shared_ptr<State> state = weakState.lock())
                state->finish(url, result);
        });
    }
    return request;
}

} // namespace net
