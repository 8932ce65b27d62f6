/*
 * Keeps a process-wide list of named reset callbacks behind a mutex, in a registry that is never
 * freed. add replaces an entry by name in place, so the order of first registration stands.
 * resetAll copies the list under the lock and runs the copy after releasing it.
 */
#include "Foundation/ProcessReset.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace fnd {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Registry& registry()
{
    // Never destroyed: services made during static destruction may still register.
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

bool ProcessReset::add(const std::string& name, std::function<void()> reset)
{
    Registry& all = registry();
    std::lock_guard lock(all.mutex);
    auto found = std::find_if(all.entries.begin(), all.entries.end(),
                              [&name](const Entry& entry) { return entry.name == name; });
    if (found != all.entries.end())
        found->reset = std::move(reset);
    else
        all.entries.push_back({name, std::move(reset)});
    // Always true, so callers can initialise a function-local static with it and register only
    // once.
    return true;
}

void ProcessReset::resetAll()
{
    std::vector<Entry> entries;
    {
        Registry& all = registry();
        std::lock_guard lock(all.mutex);
        // A reset that re-registers under an existing name changes only the registry; this pass
        // still runs the callback that was copied here.
        entries = all.entries;
    }
    // Run outside the lock: a reset may make (and so register) another service.
    for (const Entry& entry : entries) {
        if (entry.reset)
            entry.reset();
    }
}

std::vector<std::string> ProcessReset::names()
{
    Registry& all = registry();
    std::lock_guard lock(all.mutex);
    std::vector<std::string> names;
    for (const Entry& entry : all.entries)
        names.push_back(entry.name);
    return names;
}

} // namespace fnd
