#include "Graphics/Image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Graphics/Canvas.h"
#include "Graphics/FileBytes.h"

namespace gfx {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> imageFolders(const fs::path& root)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        fs::path images = it->path() / "Images";
        if (fs::is_directory(images, error))
            folders.push_back(images);
    }
    // Directory order is arbitrary; sorting makes a name found in two
    // subsystems resolve the same way on every machine.
    std::sort(folders.begin(), folders.end());
    return folders;
}

struct Candidate {
    fs::path path;
    bool isSVG;
};

// The files that can hold a picture called `name`, best first: the
// double-density bitmap (the screen draws at scale 2), the plain bitmap, then
// the drawing. The name is used as is, so "首页 收藏@2x副本" and
// "上传名片@2x" are ordinary names.
std::optional<Candidate> findPicture(const std::vector<fs::path>& folders, const std::string& name)
{
    // A name is a file name, never a path: "../x" must not reach outside the folders.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    const std::pair<const char*, bool> suffixes[] = {{"@2x.png", false}, {".png", false}, {".svg", true}};
    std::error_code error;
    for (const auto& [suffix, isSVG] : suffixes) {
        for (const fs::path& folder : folders) {
            fs::path path = folder / (name + suffix);
            if (fs::is_regular_file(path, error))
                return Candidate{path, isSVG};
        }
    }
    return std::nullopt;
}

ImagePtr loadCandidate(const Candidate& candidate)
{
    if (!candidate.isSVG)
        return Image::load(candidate.path.string());
    // Drawings are rendered at the screen's density so they stay sharp.
    std::optional<std::string> bytes = readFileBytes(candidate.path.string());
    return bytes ? Image::decode(*bytes, 2) : nullptr;
}

// A magenta square with a dark cross: impossible to mistake for real artwork.
ImagePtr makePlaceholder()
{
    constexpr double side = 20;
    Canvas canvas(Size{side, side}, 2);
    Rect box{0, 0, side, side};
    canvas.fillRect(box, Color::rgb(255, 0, 255));
    Color ink = Color::rgb(64, 0, 64);
    canvas.strokeRect(box.insetBy(0.5, 0.5), ink, 1);
    canvas.drawLine({0, 0}, {side, side}, ink, 1.5);
    canvas.drawLine({side, 0}, {0, side}, ink, 1.5);
    return canvas.snapshot();
}

class Catalogue {
public:
    ImagePtr image(const std::string& name)
    {
        std::vector<fs::path> folders;
        fs::path root;
        {
            std::lock_guard lock(m_mutex);
            refreshRoot();
            if (auto cached = m_images.find(name); cached != m_images.end())
                return cached->second;
            folders = m_folders;
            root = *m_root;
        }
        // Decoded outside the lock: a picture prepared in the background must
        // not hold up another one the main thread asks for meanwhile. Two
        // threads decoding the same name keep the first one's picture.
        std::string problem;
        ImagePtr image;
        std::optional<Candidate> candidate = findPicture(folders, name);
        if (candidate) {
            image = loadCandidate(*candidate);
            if (!image)
                problem = "imageNamed: cannot decode " + candidate->path.string() + ", drawing a placeholder";
        } else {
            problem = "imageNamed: no picture named \"" + name + "\" under " + root.string() + ", drawing a placeholder";
        }
        std::lock_guard lock(m_mutex);
        if (!image)
            image = placeholder();
        // A root changed meanwhile starts a catalogue this picture is not of.
        if (m_root != root)
            return image;
        auto [kept, isNew] = m_images.emplace(name, image);
        if (isNew && !problem.empty())
            fnd::log(problem);
        return kept->second;
    }

    bool holds(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        refreshRoot();
        return m_images.contains(name);
    }

    bool contains(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        refreshRoot();
        return findPicture(m_folders, name).has_value();
    }

private:
    // Tests and the demo point $LANJING_RESOURCES elsewhere; a new root starts
    // a new catalogue so no picture of the old one is served.
    void refreshRoot()
    {
        fs::path root = fnd::Paths::resources();
        if (m_root == root)
            return;
        m_root = root;
        m_folders = imageFolders(root);
        m_images.clear();
    }

    ImagePtr placeholder()
    {
        if (!m_placeholder)
            m_placeholder = makePlaceholder();
        return m_placeholder;
    }

    std::mutex m_mutex;
    std::optional<fs::path> m_root;
    std::vector<fs::path> m_folders;
    std::map<std::string, ImagePtr> m_images;
    ImagePtr m_placeholder;
};

Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

} // namespace

ImagePtr imageNamed(const std::string& name)
{
    return catalogue().image(name);
}

bool hasImageNamed(const std::string& name)
{
    return catalogue().contains(name);
}

bool isPictureReady(const std::string& name)
{
    return catalogue().holds(name);
}

void preparePicturesNamed(std::vector<std::string> names)
{
    // The names go by value: the worker may still run while the process ends.
    fnd::DispatchQueue::global().async([names = std::move(names)] {
        for (const std::string& name : names)
            catalogue().image(name);
    });
}

} // namespace gfx
