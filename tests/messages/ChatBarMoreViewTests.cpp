#include <set>
#include <gtest/gtest.h>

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

TEST(ChatBarMoreView, ItemsSpreadOverTheWidthWithTheCallsOnlyOneToOne)
{
    struct Case { const char* name; double width; long type; double gap; double height; bool calls; };
    const Case cases[] = {
        {"320 one-to-one", 320, 0, 24, 150, true},
        {"375 one-to-one", 375, 0, 35, 150, true},
        {"375 group", 375, 1, 35, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = ChatBarMoreView::create({0, 300, c.width, 80}, c.type);
        EXPECT_EQ(panel->frame(), gfx::Rect(0, 300, c.width, c.height));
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
            EXPECT_EQ(panel->audioCallButton->frame(), gfx::Rect(4 * c.gap + 150, 10, 50, 50));
            EXPECT_EQ(panel->videoCallButton->frame(), gfx::Rect(c.gap, 80, 50, 50));
            EXPECT_EQ(panel->audioCallButton->tag(), 1003);
            EXPECT_EQ(panel->videoCallButton->tag(), 1004);
        }
        EXPECT_EQ(panel->scrollview->frame(), gfx::Rect(0, 0, c.width, c.height));
        EXPECT_TRUE(panel->pageControl->isHidden() || panel->pageControl->numberOfPages() < 2);
        EXPECT_EQ(panel->moreViewBackgroundColor(), gfx::Color::white());
    }
}

TEST(ChatBarMoreView, CaptionsNameOnlyThePictureItemsInGrey)
{
    TestHost host;
    auto screen = ui::ViewController::create();
    auto panel = ChatBarMoreView::create({0, 400, 375, 80}, 0);
    screen->view()->addSubview(panel);
    host.show(screen);
    for (const char* caption : {"图片", "相机"}) {
        SCOPED_TRACE(caption);
        ui::View* label = host.driver().viewWithText(caption);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(host::Driver::textColor(*label), gfx::Color::rgb(102, 102, 102));
    }
    EXPECT_EQ(host.driver().screenText().find("通话"), std::string::npos);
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
