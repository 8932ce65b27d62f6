#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>
#include <cstdlib>
#include <optional>
#include <string>
#include "Foundation/Log.h"
#include "Graphics/Image.h"

namespace {

using gfx::ImagePtr;

constexpr uint32_t kThemeRed = 0xffe94f3f;
constexpr uint32_t kTabGrey = 0xff8a8a8a;
constexpr uint32_t kLineGrey = 0xffc7c7c7;

// The pictures of the source tree itself, whatever the environment points at.
class CorePictures : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* previous = std::getenv("LANJING_RESOURCES"))
            m_previous = previous;
        ::setenv("LANJING_RESOURCES", LANJING_SOURCE_DIR "/Source", 1);
    }

    void TearDown() override
    {
        if (m_previous)
            ::setenv("LANJING_RESOURCES", m_previous->c_str(), 1);
        else
            ::unsetenv("LANJING_RESOURCES");
    }

    static bool contains(const gfx::Image& image, uint32_t argb)
    {
        const auto& pixels = image.pixels();
        return std::find(pixels.begin(), pixels.end(), argb) != pixels.end();
    }

private:
    std::optional<std::string> m_previous;
};

// Every picture the core's screens name is a real drawing of the size the
// screen lays it out at, in the colour its state calls for.
TEST_F(CorePictures, EveryNamedPictureIsARealDrawingOfItsSize)
{
    struct Case {
        const char* name;
        gfx::Size size;
        uint32_t ink;
    };
    const Case cases[] = {
        {"1", {375, 667}, kThemeRed},
        {"2", {375, 667}, kThemeRed},
        {"3xx", {375, 667}, kThemeRed},
        {"地球", {25, 25}, kTabGrey},
        {"地球2", {25, 25}, kThemeRed},
        {"会议", {25, 25}, kTabGrey},
        {"会议点击", {25, 25}, kThemeRed},
        {"项目信息", {25, 25}, kTabGrey},
        {"笑脸", {25, 25}, kThemeRed},
        {"我的", {25, 25}, kTabGrey},
        {"我的点击", {25, 25}, kThemeRed},
        {"上传名片@2x", {335, 190}, kLineGrey},
        {"用户协议按钮", {16, 16}, kLineGrey},
        {"矩形-23-拷贝", {16, 16}, kThemeRed},
        {"登录头像", {80, 80}, kThemeRed},
    };
    // A missing or undecodable picture would log and come back as the placeholder.
    fnd::LogCapture noLines([](const std::string& line) { ADD_FAILURE() << "unexpected log: " << line; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(gfx::hasImageNamed(c.name));
        ImagePtr image = gfx::imageNamed(c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, c.size.width);
        EXPECT_EQ(image->size().height, c.size.height);
        EXPECT_EQ(image->scale(), 2);
        EXPECT_TRUE(contains(*image, c.ink));
    }
}

// The form shows "用户协议按钮" on an unticked agreement and "矩形-23-拷贝"
// once ticked, so only the second may look ticked.
TEST_F(CorePictures, AgreementTickOnlyLooksTickedWhenTicked)
{
    EXPECT_FALSE(contains(*gfx::imageNamed("用户协议按钮"), kThemeRed));
    EXPECT_TRUE(contains(*gfx::imageNamed("矩形-23-拷贝"), kThemeRed));
}

// The guide's pages fill the screen (no brown showing through), and the last
// one keeps the band of its page dots and "立即体验" button free of artwork.
TEST_F(CorePictures, GuidePagesAreOpaqueAndTheLastKeepsTheButtonBandClear)
{
    for (const char* name : {"1", "2", "3xx"}) {
        SCOPED_TRACE(name);
        ImagePtr page = gfx::imageNamed(name);
        EXPECT_TRUE(std::all_of(page->pixels().begin(), page->pixels().end(),
                                [](uint32_t argb) { return argb >> 24 == 0xff; }));
    }

    ImagePtr last = gfx::imageNamed("3xx");
    const int width = last->pixelWidth();
    const int top = static_cast<int>(550 * last->scale());
    const int bottom = static_cast<int>(625 * last->scale());
    for (int row = top; row < bottom; ++row) {
        SCOPED_TRACE(row);
        auto begin = last->pixels().begin() + row * width;
        ASSERT_TRUE(std::all_of(begin, begin + width, [&](uint32_t argb) { return argb == *begin; }));
    }
}

} // namespace

// A picture is found by its name alone, whichever subsystem's folder holds it,
// so a name drawn twice would show whichever copy is found first.
TEST(SourcePictures, EachNameIsDrawnOnce)
{
    std::map<std::string, std::vector<std::string>> holders;
    for (const auto& subsystem : std::filesystem::directory_iterator(LANJING_SOURCE_DIR "/Source")) {
        const std::filesystem::path images = subsystem.path() / "Images";
        if (!std::filesystem::is_directory(images))
            continue;
        for (const auto& picture : std::filesystem::directory_iterator(images))
            holders[picture.path().stem().string()].push_back(subsystem.path().filename().string());
    }
    ASSERT_FALSE(holders.empty());
    for (const auto& [name, folders] : holders)
        EXPECT_EQ(folders.size(), 1u) << "\"" << name << "\" is drawn in " << folders.size() << " folders";
}
