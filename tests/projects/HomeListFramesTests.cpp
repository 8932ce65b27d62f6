#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Graphics/Image.h"
#include "Projects/projectVC.h"
#include "Projects/shouyeProjectCell.h"
#include "UI/TableView.h"
#include "UI/Window.h"
#include "projects/ProjectsTest.h"
#include "support/IncrementalFrames.h"
#include "support/ScriptedFetcher.h"

namespace {

class HomeListFramesTest : public ProjectsTest {
public:
    // Time passes a frame at a time, each frame checked against a whole one.
    void watchFor(double seconds, const char* while_)
    {
        for (double passed = 0; passed < seconds; passed += kFrameSeconds) {
            driver().advance(kFrameSeconds);
            ASSERT_EQ(frames.check(*driver().window()), "") << while_ << ", " << passed << " s in";
        }
    }

    static constexpr double kFrameSeconds = 1.0 / 30;
    IncrementalFrames frames;
    std::shared_ptr<projectVC> home;
};

} // namespace

// The window host redraws only what views marked changed into the frame it
// keeps: on the home list, through the banner carousel's page turns, a drag,
// a pull to refresh and a collect, every frame shows what a whole frame shows.
TEST_F(HomeListFramesTest, RedrawingOnlyWhatChangedShowsWhatAWholeFrameShows)
{
    const uint32_t colours[] = {0xffe94f3f, 0xff3399ff, 0xff33aa55};
    for (int index = 0; index < 3; ++index)
        host.fetcher().onBody("http://pictures/b" + std::to_string(index) + ".png",
                              gfx::Image::solid({375, 150}, colours[index], 2)->encodePNG());
    serveProjects(projectIds(25));
    home = showHome(bannerReply(3));
    ASSERT_EQ(frames.check(*driver().window()), "") << "the first frame";

    watchFor(4.5, "the carousel turning");

    ASSERT_TRUE(driver().drag(table(), {0, -300}));
    ASSERT_EQ(frames.check(*driver().window()), "") << "after a drag";
    watchFor(0.5, "after a drag");

    ASSERT_TRUE(driver().drag(table(), {0, 300}));
    pullDown();
    watchFor(1, "refreshing");

    reply("/collection/modify.json", R"({"retCode": 1, "msg": "已收藏"})");
    shouyeProjectCell* first = card(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(driver().tap(*first->collect));
    ASSERT_EQ(frames.check(*driver().window()), "") << "after collecting";
    watchFor(2.5, "the collected toast fading");
}

TEST_F(HomeListFramesTest, AStillScreenMarksNothing)
{
    serveProjects(projectIds(5));
    home = showHome();
    driver().advance(3);
    frames.check(*driver().window());
    driver().advance(5);
    EXPECT_TRUE(driver().window()->changedRect().isEmpty());
}
