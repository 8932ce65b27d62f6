#include <cstdlib>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/Log.h"
#include "Graphics/Image.h"
#include "Host/WindowHost.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

// The window shows the application's launch picture from the moment it opens,
// before the application draws anything (launch pauses first), and the
// application's first frame takes its place whole.
TEST(HostLaunchPicture, TheWindowShowsTheLaunchPictureUntilTheFirstFrame)
{
    TestHost host;
    // No display here: SDL's dummy video driver still runs the window host's whole drawing path.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<host::WindowHost> window = host::WindowHost::open(host.dataFolder());
    ASSERT_TRUE(window);

    // The guide's first page, a drawing the size of the screen.
    window->showLaunchPicture("1");
    gfx::ImagePtr shown = gfx::Image::decode(window->screenshotPNG(), 2);
    ASSERT_TRUE(shown) << "the window shows nothing while the application launches";
    gfx::ImagePtr picture = gfx::imageNamed("1");
    ASSERT_EQ(shown->pixelWidth(), picture->pixelWidth());
    ASSERT_EQ(shown->pixelHeight(), picture->pixelHeight());
    EXPECT_TRUE(shown->pixels() == picture->pixels()) << "the launch picture is not what shows";

    host.show(SampleScreen::createInNavigation());
    window->showFrame();
    EXPECT_TRUE(window->screenshotPNG() == host.driver().screenshotPNG()) << "the first frame did not replace it whole";
}

// Without a picture of that name the window is white while the application
// launches, never the desktop's black.
TEST(HostLaunchPicture, WithoutThePictureTheWindowIsWhite)
{
    TestHost host;
    fnd::LogCapture quiet([](const std::string&) {});
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<host::WindowHost> window = host::WindowHost::open(host.dataFolder());
    ASSERT_TRUE(window);
    for (const char* name : {"", "no such picture"}) {
        SCOPED_TRACE(name);
        window->showLaunchPicture(name);
        gfx::ImagePtr shown = gfx::Image::decode(window->screenshotPNG(), 2);
        ASSERT_TRUE(shown);
        ASSERT_FALSE(shown->pixels().empty());
        EXPECT_TRUE(shown->pixels() == gfx::Image::solid(shown->size(), 0xFFFFFFFF, 2)->pixels());
    }
}
