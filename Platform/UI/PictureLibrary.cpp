/*
 * shared() returns one process-wide library, which a process reset replaces with an empty one.
 * loadFolder collects the folder's regular files, sorts their paths and keeps each file that
 * gfx::Image::load accepts, dropping the earlier pictures.
 */
#include "UI/PictureLibrary.h"

#include <algorithm>
#include <filesystem>
#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"

namespace ui {

PictureLibrary& PictureLibrary::shared()
{
    static PictureLibrary library;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("picture library", [] { library = PictureLibrary(); });
    return library;
}

size_t PictureLibrary::loadFolder(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A read error ends the listing but keeps the files found so far; an unreadable folder yields
    // none and empties the library.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(it->path());
    }
    if (error)
        fnd::logf("PictureLibrary: cannot read %s: %s", folder.c_str(), error.message().c_str());
    std::sort(files.begin(), files.end());
    m_pictures.clear();
    for (const auto& file : files) {
        if (gfx::ImagePtr picture = gfx::Image::load(file.string()))
            m_pictures.push_back(std::move(picture));
    }
    return m_pictures.size();
}

} // namespace ui
