#pragma once
#include <cstdint>
#include <string>

// The folder that settings measures and empties ("清理缓存"): the data
// folder's Library/Caches (fnd::Paths::caches()) unless a test points it at a
// fixture. Only what can be fetched again lives there (downloaded pictures);
// the stored user and the chat store have folders of their own.
//
// Neither measuring nor clearing follows a symbolic link: a link counts and
// goes as the link itself, so nothing outside the folder is measured or removed.
// Main thread; both walk the folder synchronously.
class CacheFolder {
public:
    static std::string path();
    // Points the folder elsewhere; the empty text goes back to the data folder's.
    static void setPath(const std::string& path);

    // What every entry beneath records as its own size, folders and links
    // included; 0 for a missing folder. Entries that vanish meanwhile count 0.
    static int64_t sizeInBytes();
    // sizeInBytes() in megabytes of 1,048,576 bytes.
    static float sizeInMegabytes();

    // Removes everything beneath the folder, keeping the folder itself.
    // True when the folder ends empty (or does not exist).
    [[nodiscard]] static bool clear();
};
