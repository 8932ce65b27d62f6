/*
 * Keeps decoded pictures in a list ordered from most to least recently used, with a map from key
 * to list node so no lookup scans. A running byte total is trimmed from the old end on each put.
 * find and put reorder the list; peek does not.
 */
#include "Net/ImageMemoryCache.h"

namespace net {

namespace {

size_t costOf(const gfx::Image& image)
{
    // Charged at four bytes a pixel, so a 1000 by 1000 picture costs 4,000,000 bytes.
    return static_cast<size_t>(image.pixelWidth()) * static_cast<size_t>(image.pixelHeight()) * 4;
}

} // namespace

gfx::ImagePtr ImageMemoryCache::find(const std::string& key)
{
    auto found = m_index.find(key);
    if (found == m_index.end())
        return nullptr;
    // splice moves the node without invalidating iterators, so the index entry stays correct.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->second;
}

gfx::ImagePtr ImageMemoryCache::peek(const std::string& key) const
{
    auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : found->second->second;
}

void ImageMemoryCache::put(const std::string& key, gfx::ImagePtr image)
{
    if (!image)
        return;
    // A key put again has its old picture and charge removed first, so the total never counts one
    // key twice.
    if (auto found = m_index.find(key); found != m_index.end()) {
        m_bytes -= costOf(*found->second->second);
        m_entries.erase(found->second);
        m_index.erase(found);
    }
    m_bytes += costOf(*image);
    m_entries.emplace_front(key, std::move(image));
    m_index[key] = m_entries.begin();
    // The newest stays even alone over the limit: it is on its way to a view.
    while (m_bytes > m_limitBytes && m_entries.size() > 1) {
        m_bytes -= costOf(*m_entries.back().second);
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
}

void ImageMemoryCache::clear()
{
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

} // namespace net
