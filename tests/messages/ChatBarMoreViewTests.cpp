/*
 * Checks ChatBarMoreView's layout for each screen width and conversation type, its captions as
 * shown inside an open chat, and how its taps reach a delegate. The panel is built with
 * create(frame, type). Type 0 gets a second row with audio and video call buttons; the other types
 * keep one row of photo and camera. Taps go to the delegate only for items whose answers() returns
 * true, and the Recorder lists those taps in order.
 */
#include <algorithm>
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
    // The panel checks this before calling an action, so only items in answered reach the tap
    // methods below.
    bool answers(Item item) const override { return answered.count(item) > 0; }
    void moreViewPhotoAction(ChatBarMoreView&) override { taps.push_back("photo"); }
    void moreViewTakePicAction(ChatBarMoreView&) override { taps.push_back("camera"); }
    void moreViewAudioCallAction(ChatBarMoreView&) override { taps.push_back("audio"); }
    void moreViewVideoCallAction(ChatBarMoreView&) override { taps.push_back("video"); }
    std::set<Item> answered;
    std::vector<std::string> taps;
};

} // namespace

TEST(ChatBarMoreView, OneToOneLeavesTheThirdPlaceEmptyAndStartsASecondRowWithTheVideoCall)
{
    // Type 0 is one-to-one, and 1 stands for group and chat room. The gap grows with width: 24 at
    // 320 and 35 at 375.
    struct Case { const char* name; double width; long type; double gap; };
    const Case cases[] = {
        {"320 one-to-one", 320, 0, 24},
        {"375 one-to-one", 375, 0, 35},
        {"320 group", 320, 1, 24},
        {"375 chat room", 375, 1, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool calls = c.type == 0;
        // The requested height of 80 is replaced: 150 holds two rows (the second row at y 80), and
        // 50 holds one.
        const double height = calls ? 150 : 50;
        auto panel = ChatBarMoreView::create({0, 300, c.width, 80}, c.type);
        EXPECT_EQ(panel->frame(), gfx::Rect(0, 300, c.width, height));
        EXPECT_EQ(panel->photoButton->frame(), gfx::Rect(c.gap, 10, 50, 50));
        // Item i sits at x = (i+1)·gap + i·50. At 375 that puts the camera at 2·35+50 = 120.
        EXPECT_EQ(panel->takePicButton->frame(), gfx::Rect(2 * c.gap + 50, 10, 50, 50));
        EXPECT_EQ(panel->photoButton->tag(), 1000);
        EXPECT_EQ(panel->takePicButton->tag(), 1001);
        // The tags are 1000 plus the index, so maxIndex 4 matches the video call's tag 1004. Index
        // 2 (tag 1002) is the empty third place.
        EXPECT_EQ(panel->maxIndex, calls ? 4 : 1);
        EXPECT_EQ(panel->locationButton, nullptr);
        EXPECT_EQ(panel->videoButton, nullptr);
        ASSERT_EQ(panel->audioCallButton != nullptr, calls);
        ASSERT_EQ(panel->videoCallButton != nullptr, calls);
        if (calls) {
            // Index 3 gives 4·gap+150, for example 290 at 375, which skips the third place at 205.
            EXPECT_EQ(panel->audioCallButton->frame(), gfx::Rect(4 * c.gap + 150, 10, 50, 50));
            EXPECT_EQ(panel->videoCallButton->frame(), gfx::Rect(c.gap, 80, 50, 50));
            EXPECT_EQ(panel->audioCallButton->tag(), 1003);
            EXPECT_EQ(panel->videoCallButton->tag(), 1004);
        }
        EXPECT_EQ(panel->scrollview->frame(), gfx::Rect(0, 0, c.width, height));
        EXPECT_EQ(panel->pageControl->frame(), gfx::Rect(0, height - 20, c.width, 20));
        const ui::PageControl& dots = *panel->pageControl;
        // Passes if the dots are hidden, or if they hide themselves because there is a single
        // page.
        EXPECT_TRUE(dots.isHidden() || (dots.hidesForSinglePage() && dots.numberOfPages() < 2)) << "no page dots";
        EXPECT_EQ(panel->moreViewBackgroundColor(), gfx::Color::white());
    }
}

// The photo and camera items have their captions, whole and readable, in
// their 10-point frames 15 points under them; the photo's caption stays
// above the video call's item that it reaches over. The call items have none.
TEST_F(ChatScreenTest, ExtrasPanelCaptionsOnlyThePictureItemsReadablyUnderThem)
{
    openChat();
    ASSERT_TRUE(driver().tapNamed("moreButton"));
    driver().advance(0.5);
    ChatBarMoreView* panel = chat->inputBar().moreView();
    ASSERT_NE(panel, nullptr);
    // A height of 150 shows this chat is one-to-one, so the call items are present.
    EXPECT_DOUBLE_EQ(panel->frame().height(), 150);

    const gfx::Rect panelRect = host::Driver::frameInWindow(*panel);
    std::vector<std::string> captions;
    // Gathers every non-empty readable text overlapping the panel, so any caption on a call item
    // would make the list longer than two.
    for (const host::ReadableView& readable : host::readableViews(*driver().window()))
        if (!readable.text.empty() && panelRect.intersects(readable.rect))
            captions.push_back(readable.text);
    EXPECT_EQ(captions, (std::vector<std::string>{"图片", "相机"}));

    struct Case { const char* caption; ui::Button* item; };
    const Case cases[] = {{"图片", panel->photoButton.get()}, {"相机", panel->takePicButton.get()}};
    const std::vector<host::VisibleView> drawn = host::visibleViews(*driver().window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ui::View* label = driver().viewWithText(c.caption);
        ASSERT_NE(label, nullptr);
        const gfx::Rect captionRect = host::Driver::frameInWindow(*label);
        const gfx::Rect itemRect = host::Driver::frameInWindow(*c.item);
        // The photo item spans y 10 to 60, so its caption runs from 75 to 85. The video call item
        // starts at y 80 and so overlaps that band.
        EXPECT_EQ(captionRect, gfx::Rect(itemRect.minX(), itemRect.maxY() + 15, 50, 10));
        EXPECT_EQ(host::Driver::textColor(*label), gfx::Color::rgb(102, 102, 102));
        EXPECT_EQ(host::visibleRect(*driver().window(), *label), captionRect) << "shown whole";
        // Measured at the caption's width with no height limit, to see whether the text needs more
        // than 10 points.
        const gfx::Size text = label->sizeThatFits({captionRect.width(), 0});
        EXPECT_GE(text.width, 1.0);
        EXPECT_LE(text.width, captionRect.width()) << "the text fits its frame";
        EXPECT_LE(text.height, captionRect.height()) << "the text fits its frame";
        auto shown = std::find_if(drawn.begin(), drawn.end(), [label](const auto& v) { return v.view == label; });
        ASSERT_NE(shown, drawn.end());
        // Entries after the label in drawn are treated as painted above it, so none of them may
        // overlap the caption.
        for (auto above = std::next(shown); above != drawn.end(); ++above)
            EXPECT_FALSE(above->rect.intersects(captionRect)) << above->view->name() << " is drawn over it";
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
    // Camera and video call are left unanswered, so their taps must land yet record nothing.
    recorder->answered = {ChatBarMoreViewDelegate::Item::Photo, ChatBarMoreViewDelegate::Item::AudioCall};
    panel->setDelegate(recorder);
    for (ui::Button* button : {panel->photoButton.get(), panel->takePicButton.get(), panel->audioCallButton.get(),
                               panel->videoCallButton.get()})
        ASSERT_TRUE(host.driver().tap(*button));
    // Four taps land, but only photo and audio are recorded, in tap order.
    EXPECT_EQ(recorder->taps, (std::vector<std::string>{"photo", "audio"}));

    ChatBarMoreView::setDefaultBackgroundColor(gfx::Color::rgb(240, 242, 247));
    // A panel created after the default changes takes the new colour.
    EXPECT_EQ(ChatBarMoreView::create({0, 0, 320, 80}, 1)->moreViewBackgroundColor(), gfx::Color::rgb(240, 242, 247));
}
