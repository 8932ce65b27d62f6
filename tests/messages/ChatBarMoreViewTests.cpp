#include <set>
#include <gtest/gtest.h>

#include "ChatScreenTest.h"
#include "Host/VisibleViews.h"
#include "Messages/ChatBarMoreView.h"
#include "UI/Button.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "support/TestHost.h"

namespace {

// Records which items were reported; answers only the items it is told to.
struct Recorder : ChatBarMoreViewDelegate {
    bool answers(Item item) const override { return answered.count(item) > 0; }
    void moreViewPhotoAction(ChatBarMoreView&) override { taps.push_back("photo"); }
    void moreViewTakePicAction(ChatBarMoreView&) override { taps.push_back("camera"); }
    void moreViewAudioCallAction(ChatBarMoreView&) override { taps.push_back("audio"); }
    void moreViewVideoCallAction(ChatBarMoreView&) override { taps.push_back("video"); }
    std::set<Item> answered;
    std::vector<std::string> taps;
};

} // namespace

TEST(ChatBarMoreView, ItemsFillOneRowInOrderWithTheCallsOnlyOneToOne)
{
    struct Case { const char* name; double width; long type; double gap; bool calls; };
    const Case cases[] = {
        {"320 one-to-one", 320, 0, 24, true},
        {"375 one-to-one", 375, 0, 35, true},
        {"375 group", 375, 1, 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = ChatBarMoreView::create({0, 300, c.width, 80}, c.type);
        EXPECT_EQ(panel->frame(), gfx::Rect(0, 300, c.width, 90)) << "one row of items with their captions";
        EXPECT_EQ(panel->photoButton->frame(), gfx::Rect(c.gap, 10, 50, 50));
        EXPECT_EQ(panel->takePicButton->frame(), gfx::Rect(2 * c.gap + 50, 10, 50, 50));
        EXPECT_EQ(panel->photoButton->tag(), 1000);
        EXPECT_EQ(panel->takePicButton->tag(), 1001);
        EXPECT_EQ(panel->maxIndex, c.calls ? 4 : 1);
        EXPECT_EQ(panel->locationButton, nullptr);
        EXPECT_EQ(panel->videoButton, nullptr);
        ASSERT_EQ(panel->audioCallButton != nullptr, c.calls);
        ASSERT_EQ(panel->videoCallButton != nullptr, c.calls);
        if (c.calls) {
            EXPECT_EQ(panel->audioCallButton->frame(), gfx::Rect(3 * c.gap + 100, 10, 50, 50));
            EXPECT_EQ(panel->videoCallButton->frame(), gfx::Rect(4 * c.gap + 150, 10, 50, 50));
            EXPECT_EQ(panel->audioCallButton->tag(), 1003);
            EXPECT_EQ(panel->videoCallButton->tag(), 1004);
        }
        EXPECT_EQ(panel->scrollview->frame(), gfx::Rect(0, 0, c.width, 90));
        EXPECT_TRUE(panel->pageControl->isHidden() || panel->pageControl->numberOfPages() < 2);
        EXPECT_EQ(panel->moreViewBackgroundColor(), gfx::Color::white());
    }
}

// Every item, the calls too, has its caption, and the first row has no gap
// where the video call belongs.
TEST_F(ChatScreenTest, ExtrasPanelCaptionsEveryItemWholeUnderIt)
{
    openChat();
    ASSERT_TRUE(driver().tapNamed("moreButton"));
    driver().advance(0.5);
    struct Case { const char* caption; const char* item; };
    const Case cases[] = {
        {"图片", "chatBar_more_photo"},
        {"相机", "chatBar_more_camera"},
        {"语音通话", "chatBar_more_audioCall"},
        {"视频通话", "chatBar_more_videoCall"},
    };
    double lastX = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ui::View* label = driver().viewWithText(c.caption);
        ui::View* item = driver().viewNamed(c.item);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(item, nullptr);
        const gfx::Rect captionRect = host::Driver::frameInWindow(*label);
        const gfx::Rect itemRect = host::Driver::frameInWindow(*item);
        EXPECT_EQ(host::Driver::textColor(*label), gfx::Color::rgb(102, 102, 102));
        EXPECT_EQ(host::visibleRect(*driver().window(), *label), captionRect) << "shown whole";
        EXPECT_GE(label->sizeThatFits({}).width, 1.0);
        EXPECT_LE(label->sizeThatFits({}).width, captionRect.width()) << "the text fits its place";
        EXPECT_DOUBLE_EQ(captionRect.midX(), itemRect.midX());
        EXPECT_GE(captionRect.minY(), itemRect.maxY());
        EXPECT_DOUBLE_EQ(itemRect.minY(), host::Driver::frameInWindow(*driver().viewNamed("chatBar_more_photo")).minY())
            << "one row";
        EXPECT_GT(itemRect.minX(), lastX) << "in order, without a gap";
        lastX = itemRect.minX();
    }
}

TEST(ChatBarMoreView, TapsReachOnlyADelegateThatAnswersThem)
{
    TestHost host;
    auto screen = ui::ViewController::create();
    auto panel = ChatBarMoreView::create({0, 400, 375, 80}, 0);
    screen->view()->addSubview(panel);
    host.show(screen);
    auto recorder = std::make_shared<Recorder>();
    recorder->answered = {ChatBarMoreViewDelegate::Item::Photo, ChatBarMoreViewDelegate::Item::AudioCall};
    panel->setDelegate(recorder);
    for (ui::Button* button : {panel->photoButton.get(), panel->takePicButton.get(), panel->audioCallButton.get(),
                               panel->videoCallButton.get()})
        ASSERT_TRUE(host.driver().tap(*button));
    EXPECT_EQ(recorder->taps, (std::vector<std::string>{"photo", "audio"}));

    ChatBarMoreView::setDefaultBackgroundColor(gfx::Color::rgb(240, 242, 247));
    EXPECT_EQ(ChatBarMoreView::create({0, 0, 320, 80}, 1)->moreViewBackgroundColor(), gfx::Color::rgb(240, 242, 247));
}
