/*
 * Tests how `gfx::imageNamed`, `hasImageNamed` and `preparePicturesNamed` find pictures by name in
 * the `Images/` folders under the resources root that `$LANJING_RESOURCES` names. The fixture
 * points that variable at a fresh temporary folder in `SetUp`, puts back the earlier value in
 * `TearDown` and removes every folder it made. Each test writes PNG and SVG files there and checks
 * scale, size, first pixel, that a repeat lookup returns the same object, and what is logged. The
 * last test has background preparation race main-thread lookups.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"

namespace {

namespace fs = std::filesystem;
using gfx::Image;
using gfx::ImagePtr;

// A resources folder of its own (in place of Source/) with two subsystems'
// Images/ folders, pointed at through $LANJING_RESOURCES for the test.
class ImageCatalogue : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string at once, as the pointer `getenv` returns may not survive the
        // `setenv` below.
        const char* previous = std::getenv("LANJING_RESOURCES");
        if (previous)
            m_previous = previous;
        m_root = makeFolder("a");
        ::setenv("LANJING_RESOURCES", m_root.c_str(), 1);
    }

    void TearDown() override
    {
        // Puts the earlier value back, or removes the variable, so the test root doesn't outlive
        // the test.
        if (m_previous)
            ::setenv("LANJING_RESOURCES", m_previous->c_str(), 1);
        else
            ::unsetenv("LANJING_RESOURCES");
        for (const fs::path& folder : m_folders)
            fs::remove_all(folder);
    }

    fs::path makeFolder(const std::string& tag)
    {
        // The process id and the count of folders made so far keep names apart, e.g. the second
        // folder of process 4242 tagged "round" is "lanjing-images-round-4242-1".
        fs::path folder = fs::temp_directory_path()
            / ("lanjing-images-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(m_folders.size()));
        // Clears anything left under that name by an earlier run.
        fs::remove_all(folder);
        fs::create_directories(folder);
        m_folders.push_back(folder);
        return folder;
    }

    // A file of `side` x `side` pixels of one colour.
    static void writePicture(const fs::path& path, uint32_t argb, int side = 4)
    {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement.
        std::ofstream(path, std::ios::binary) << Image::solid({double(side), double(side)}, argb)->encodePNG();
    }

    static void writeFile(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path m_root;

private:
    std::vector<fs::path> m_folders;
    std::optional<std::string> m_previous;
};

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kThemeRed = 0xffe94f3f;

TEST_F(ImageCatalogue, FindsTrickyNamesExactly)
{
    writePicture(m_root / "Projects/Images/首页 收藏@2x副本.png", kRed);
    writePicture(m_root / "Projects/Images/首页 收藏.png", kGreen);
    writePicture(m_root / "Core/Images/上传名片@2x.png", kBlue, 8);
    writePicture(m_root / "Core/Images/地球@2x.png", kThemeRed, 8);
    writePicture(m_root / "Meetings/Images/返回－白.png", kGreen);
    writeFile(m_root / "Profile/Images/书签.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#0000ff"/></svg>)");

    struct Case {
        const char* name;
        uint32_t color;
        double scale;
        gfx::Size size;
    };
    // An 8-pixel @2x file gives scale 2 and a size of 4x4; a name asked for without @2x still
    // finds the @2x file. "@2x" not at the end of a name ("@2x副本") is part of the name, so that
    // file has scale 1. The 20-pixel SVG comes out at scale 2 with its stated 20x20 size.
    const Case cases[] = {
        {"首页 收藏@2x副本", kRed, 1, {4, 4}},
        {"首页 收藏", kGreen, 1, {4, 4}},
        {"上传名片@2x", kBlue, 2, {4, 4}},
        {"上传名片", kBlue, 2, {4, 4}},
        {"地球", kThemeRed, 2, {4, 4}},
        {"返回－白", kGreen, 1, {4, 4}},
        {"书签", kBlue, 2, {20, 20}},
    };
    // Any log line fails the test: every name here must resolve without a warning.
    fnd::LogCapture noLines([](const std::string& line) { ADD_FAILURE() << "unexpected log: " << line; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(gfx::hasImageNamed(c.name));
        ImagePtr image = gfx::imageNamed(c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(image->pixels().front(), c.color);
        EXPECT_EQ(gfx::imageNamed(c.name), image); // cached
    }
}

TEST_F(ImageCatalogue, PrefersDoubleDensityThenBitmapThenDrawing)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#00ff00"/></svg>)";
    // Each name has two candidates, and red always marks the one that must win: @2x over plain,
    // PNG over SVG, and @2x in one subsystem's folder over a plain file in another's.
    writePicture(m_root / "Core/Images/both@2x.png", kRed, 8);
    writePicture(m_root / "Core/Images/both.png", kBlue);
    writePicture(m_root / "Core/Images/bitmap.png", kRed);
    writeFile(m_root / "Core/Images/bitmap.svg", svg);
    writePicture(m_root / "Projects/Images/split@2x.png", kRed, 8);
    writePicture(m_root / "Core/Images/split.png", kBlue);

    for (const char* name : {"both", "bitmap", "split"}) {
        SCOPED_TRACE(name);
        ImagePtr image = gfx::imageNamed(name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels().front(), kRed);
    }
}

TEST_F(ImageCatalogue, MissingNameGivesAPlaceholderAndLogsOnce)
{
    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });

    // Asking whether a name exists logs nothing; only `imageNamed` reports a missing picture.
    EXPECT_FALSE(gfx::hasImageNamed("没兴趣"));
    EXPECT_TRUE(lines.empty());
    ImagePtr first = gfx::imageNamed("没兴趣");
    ImagePtr second = gfx::imageNamed("没兴趣");
    ASSERT_TRUE(first);
    // The placeholder for a missing name is cached, so the second lookup returns it again without
    // a second log line.
    EXPECT_EQ(second, first);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("没兴趣"), std::string::npos);

    // Visible: an opaque magenta box, never transparent nothing.
    EXPECT_GT(first->size().width, 0);
    // Samples a pixel well inside the buffer rather than the first one.
    EXPECT_EQ(first->pixels()[first->pixels().size() / 4 + 2], 0xffff00ffu);

    // A different missing name is logged on its own: one line per name.
    gfx::imageNamed("浏览");
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ImageCatalogue, BrokenFilesAndPathNamesGivePlaceholders)
{
    writeFile(m_root / "Core/Images/broken.png", "\x89PNG\r\n\x1a\n truncated");
    writeFile(m_root / "Core/Images/empty.svg", "");
    writePicture(m_root / "outside.png", kRed);
    writePicture(m_root / "Core/Images/real.png", kRed);

    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
    ImagePtr placeholder = gfx::imageNamed("no such picture");
    // A truncated PNG, an empty SVG, names that climb out of `Images/` (even to a real picture, as
    // "../Images/real" does), an empty name and ".." all give the same placeholder as an unknown
    // name.
    for (const char* name : {"broken", "empty", "../../outside", "../Images/real", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(gfx::imageNamed(name), placeholder);
    }
    EXPECT_FALSE(gfx::hasImageNamed("../../outside"));
    // Seven lines: one for "no such picture" and one for each of the six names; `hasImageNamed`
    // adds none.
    EXPECT_EQ(lines.size(), 7u);
}

TEST_F(ImageCatalogue, AnotherResourcesFolderIsNotServedFromTheCache)
{
    writePicture(m_root / "Core/Images/logo.png", kRed);
    EXPECT_EQ(gfx::imageNamed("logo")->pixels().front(), kRed);

    fs::path other = makeFolder("b");
    writePicture(other / "Core/Images/logo.png", kBlue);
    ::setenv("LANJING_RESOURCES", other.c_str(), 1);
    // Changing the root changes the answer for a name already looked up under the old root.
    EXPECT_EQ(gfx::imageNamed("logo")->pixels().front(), kBlue);
}

// A picture asked for on the main thread while the background prepares it
// (each decodes it without holding the catalogue) is still one picture, and a
// missing one is still logged once. Each round starts a new catalogue.
TEST_F(ImageCatalogue, PicturesPreparedInTheBackgroundAreTheOnesTheMainThreadGets)
{
    // Two names that exist and one that doesn't.
    const std::vector<std::string> names {"地图", "保持跟进", "没有这张"};
    constexpr int kRounds = 20;
    std::mutex mutex;
    long missingLines = 0;
    fnd::LogCapture capture([&](const std::string& line) {
        // Guarded because log lines may come from the background queue as well as the main thread.
        std::lock_guard lock(mutex);
        missingLines += line.find("没有这张") != std::string::npos ? 1 : 0;
    });

    for (int round = 0; round < kRounds; ++round) {
        // A new folder each round gives a new root, so each round starts with nothing cached.
        fs::path root = makeFolder("round");
        writePicture(root / "Meetings/Images/地图.png", kGreen);
        writeFile(root / "Meetings/Images/保持跟进.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="28" fill="#E94F3F"/></svg>)");
        ::setenv("LANJING_RESOURCES", root.c_str(), 1);

        // Starts background decoding; the main-thread lookups just after race it.
        gfx::preparePicturesNamed(names);
        std::vector<ImagePtr> seen;
        for (const std::string& name : names)
            seen.push_back(gfx::imageNamed(name));
        // Waits for the background work, then drains what it posted back to the main thread,
        // before comparing.
        fnd::DispatchQueue::global().waitUntilIdle();
        fnd::RunLoop::main().drain();

        for (size_t index = 0; index < names.size(); ++index) {
            SCOPED_TRACE(names[index]);
            // Later lookups return the very object the main thread got first, however the race
            // went.
            EXPECT_EQ(gfx::imageNamed(names[index]), seen[index]);
        }
        EXPECT_EQ(seen.front()->pixels().front(), kGreen);
    }
    std::lock_guard lock(mutex);
    // The missing name is logged once per round even though both threads looked for it.
    EXPECT_EQ(missingLines, kRounds);
}

} // namespace
