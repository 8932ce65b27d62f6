/*
 * Keeps a process-wide, mutex-guarded list of recently laid-out texts, so a repeat request with
 * the same text, style and box can reuse its LaidOutText. keep puts each new layout at the front
 * and drops the oldest once there are more than kLayoutsKept. find scans newest first and moves a
 * hit to the front, so the list stays in most-recently-used order. Texts shorter than
 * kShortestKept are neither stored nor looked up.
 */
#include "Graphics/RecentLayouts.h"

#include <list>
#include <mutex>
#include "Graphics/PangoText.h"

namespace gfx {

namespace {

struct Kept {
    std::string text;
    bool cutShort = false;
    TextStyle style;
    double maxWidth = 0;
    double maxHeight = 0;
    bool filledBox = false;
    std::shared_ptr<const LaidOutText> layout;
};

// Newest first.
struct Store {
    std::mutex mutex;
    std::list<Kept> layouts;
};

// Never destroyed: its layouts must not outlive the fonts at the process's exit.
Store& store()
{
    static Store& kept = *new Store;
    return kept;
}

bool serves(const Kept& kept, const RecentLayouts::Key& key)
{
    if (kept.cutShort != key.cutShort || kept.maxWidth != key.maxWidth || kept.text != key.text ||
        !(kept.style == key.style))
        return false;
    if (kept.maxHeight == key.maxHeight)
        return true;
    // A different height limit still serves when the entry was kept with filledBox false and its
    // laid-out height fits the new limit. For example, text 30 points high kept from a 100-point
    // box also serves a 50-point box.
    return !kept.filledBox && kept.layout->metrics.size.height <= key.maxHeight;
}

} // namespace

std::shared_ptr<const LaidOutText> RecentLayouts::find(const Key& key)
{
    if (key.text.size() < kShortestKept)
        return nullptr;
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    for (auto it = kept.layouts.begin(); it != kept.layouts.end(); ++it) {
        if (serves(*it, key)) {
            // Splicing moves the node without copying it, so the hit becomes newest and outlasts
            // the others when the list overflows.
            kept.layouts.splice(kept.layouts.begin(), kept.layouts, it);
            return kept.layouts.front().layout;
        }
    }
    return nullptr;
}

void RecentLayouts::keep(const Key& key, std::shared_ptr<const LaidOutText> layout, bool filledBox)
{
    if (key.text.size() < kShortestKept || !layout)
        return;
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    kept.layouts.push_front(
        {std::string(key.text), key.cutShort, key.style, key.maxWidth, key.maxHeight, filledBox, std::move(layout)});
    // keep does not remove an earlier equal entry, but find reaches the newer one first.
    if (kept.layouts.size() > kLayoutsKept)
        kept.layouts.pop_back();
}

} // namespace gfx
