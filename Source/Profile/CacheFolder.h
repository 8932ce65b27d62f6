#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The folder that settings measures and empties ("清理缓存"): the data
// folder's Library/Caches (fnd::Paths::caches()) unless a test points it at a
// fixture. Only what can be fetched again lives there (downloaded pictures);
// the stored user and the chat store have folders of their own.
//
// Neither measuring nor clearing follows a symbolic link: a link counts and
// goes as the link itself, so nothing outside the folder is measured or removed.
// Both walk the folder synchronously, on the caller's thread (settings calls
// them on a background queue); the image cache may write into it meanwhile.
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

    // What clearing removes: every path beneath the folder, as one walk found
    // them, each folder before what it holds. Not `complete` when the walk
    // could not read everything beneath, or the folder is itself a link.
    struct Listing {
        std::vector<std::string> paths;
        bool complete = true;
    };
    static Listing list();
    // Removes the listed paths, each folder after what it held, keeping the
    // folder itself. True when every listed path is gone, removed now or
    // meanwhile, and the listing was complete. What arrived after the
    // listing (a picture the image cache writes meanwhile) stays, and so does
    // a listed folder it landed in: neither is a failure to clear.
    [[nodiscard]] static bool removeListed(const Listing& listing);
    // removeListed(list()).
    [[nodiscard]] static bool clear();
};
