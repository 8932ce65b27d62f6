#pragma once
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include "Graphics/Image.h"

// Decoded pictures by key, the most recently used kept up to a number of
// bytes of pixels; the oldest go first. Main thread only.
namespace net {

class ImageMemoryCache {
public:
    explicit ImageMemoryCache(size_t limitBytes) : m_limitBytes(limitBytes) {}

    // The picture under `key`, now the most recently used; nullptr when absent.
    gfx::ImagePtr find(const std::string& key);
    gfx::ImagePtr peek(const std::string& key) const;
    void put(const std::string& key, gfx::ImagePtr image);
    void clear();

private:
    using Entries = std::list<std::pair<std::string, gfx::ImagePtr>>;

    Entries m_entries; // most recently used first
    std::unordered_map<std::string, Entries::iterator> m_index;
    size_t m_bytes = 0;
    size_t m_limitBytes;
};

} // namespace net
