#include <gtest/gtest.h>

#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"
#include "support/IncrementalFrames.h"
#include "support/LaunchHost.h"

namespace {

// A first launch, drawn as the window host draws it: only what changed, into
// the frame it keeps, each frame checked against a whole one.
struct FirstLaunchFrames {
    FirstLaunchFrames() { world.launch(); }

    host::Driver& driver() { return world.driver(); }
    std::string check() { return frames.check(*driver().window()); }
    // Time passes a frame at a time.
    void watchFor(double seconds, const char* while_)
    {
        for (double passed = 0; passed < seconds; passed += kFrameSeconds) {
            driver().advance(kFrameSeconds);
            ASSERT_EQ(check(), "") << while_ << ", " << passed << " s in";
        }
    }

    static constexpr double kFrameSeconds = 1.0 / 30;
    LaunchHost world;
    IncrementalFrames frames;
};

} // namespace

// Through the guide's pages, onto the sign-in screen, the number pad coming
// up, typing, a toast fading and the keyboard going away, every frame drawn
// from what views marked changed shows what a whole frame shows.
TEST(FirstLaunchFrames, RedrawingOnlyWhatChangedShowsWhatAWholeFrameShows)
{
    FirstLaunchFrames launch;
    ASSERT_EQ(launch.check(), "") << "the first frame";
    auto* pages = launch.driver().viewNamed<ui::ScrollView>("scrollView");
    ASSERT_NE(pages, nullptr);
    const double width = ui::Screen::main().bounds().size.width;
    for (double page : {1.0, 2.0}) {
        ASSERT_TRUE(launch.driver().drag(*pages, {-width / 3, 0}));
        ASSERT_EQ(launch.check(), "") << "dragging towards page " << page;
        ASSERT_TRUE(launch.driver().scrollTo(*pages, {width * page, 0}));
        ASSERT_EQ(launch.check(), "") << "on page " << page;
    }

    ASSERT_TRUE(launch.driver().tap("立即体验"));
    ASSERT_EQ(launch.check(), "") << "the guide gone";
    ASSERT_TRUE(launch.driver().tapNamed("phoneNumber"));
    ASSERT_EQ(launch.check(), "") << "the number pad up";
    ASSERT_TRUE(launch.driver().type("phoneNumber", "138"));
    ASSERT_EQ(launch.check(), "") << "typed";
    ASSERT_TRUE(launch.driver().deleteBackward("phoneNumber"));
    ASSERT_EQ(launch.check(), "") << "a character deleted";
    ASSERT_TRUE(launch.driver().tap("获取验证码"));
    ASSERT_EQ(launch.check(), "") << "the toast up";
    launch.watchFor(2.5, "the toast fading");
    ASSERT_TRUE(launch.driver().tapAt({187, 120}));
    ASSERT_EQ(launch.check(), "") << "the keyboard gone";
    launch.watchFor(0.5, "after the keyboard");
}
