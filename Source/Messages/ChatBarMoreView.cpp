/*
 * A panel of chat extras: a grid of 50-point picture buttons inside a paging scroll view, with a
 * page control. Photo and camera are always present; type 0 adds audio and video calls and makes
 * the panel 150 points high instead of 50. create runs setupSubviews right after construction,
 * because the layout reads the frame's width and then resizes the frame. A tap is dispatched by
 * the button's tag to the delegate, only while the delegate is alive and answers that item, and
 * the page control follows the scroll offset.
 */
#include "Messages/ChatBarMoreView.h"

#include <cmath>

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Foundation/Memory.h"
#include "Foundation/ProcessReset.h"
#include "Graphics/Image.h"
#include "UI/Button.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"

namespace {

constexpr double kItemSide = 50;
constexpr double kFirstRow = 10;
constexpr double kRowStep = 70;
constexpr double kCaptionGap = 15;
constexpr double kCaptionHeight = 10;
// The largest system font whose line fits the 10-point caption frame: the
// label's default font would overrun it, down into the video call's item.
constexpr double kCaptionFontSize = 6.5;
constexpr double kOneToOneHeight = 150;
constexpr double kGroupHeight = 50;

// One process-wide colour used for each newly constructed panel and changed by
// setDefaultBackgroundColor. The registered reset sets it back to white, and panels already
// constructed keep the colour they were given.
gfx::Color& defaultBackground()
{
    static gfx::Color color = gfx::Color::white();
    // Initialising this static registers the reset exactly once, on the first call.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("extras panel look", [] { color = gfx::Color::white(); });
    return color;
}

} // namespace

std::shared_ptr<ChatBarMoreView> ChatBarMoreView::create(const gfx::Rect& frame, long type)
{
    auto view = std::shared_ptr<ChatBarMoreView>(new ChatBarMoreView(frame, type));
    view->setupSubviews();
    return view;
}

ChatBarMoreView::ChatBarMoreView(const gfx::Rect& frame, long type)
    : ui::View(frame)
    , type(type)
{
    setBackgroundColor(defaultBackground());
}

void ChatBarMoreView::setDefaultBackgroundColor(gfx::Color color) { defaultBackground() = color; }

void ChatBarMoreView::setupSubviews()
{
    const double width = frame().width();
    // Lays out four columns with five equal gaps: on a 320-wide panel the gap is (320 - 200) / 5 =
    // 24, so the columns start at x 24, 98, 172 and 246.
    const double gap = (width - 4 * kItemSide) / 5;
    scrollview = ui::ScrollView::create();
    scrollview->setPagingEnabled(true);
    scrollview->setShowsHorizontalScrollIndicator(false);
    scrollview->setShowsVerticalScrollIndicator(false);
    scrollview->setDelegate(fnd::weakRef(this));
    addSubview(scrollview);
    pageControl = ui::PageControl::create();
    pageControl->setNumberOfPages(1);
    pageControl->setCurrentPage(0);
    // With a page count of 1, this keeps the page control hidden.
    pageControl->setHidesForSinglePage(true);
    addSubview(pageControl);

    photoButton = makeItem({gap, kFirstRow}, "chatBar_more_photo", kPhotoTag);
    takePicButton = makeItem({2 * gap + kItemSide, kFirstRow}, "chatBar_more_camera", kTakePicTag);
    maxIndex = 1;
    double height = kGroupHeight;
    if (type == 0) {
        // The audio call goes into the fourth column, leaving the third column empty; the video
        // call starts a second row at y 10 + 70 = 80.
        audioCallButton = makeItem({4 * gap + 3 * kItemSide, kFirstRow}, "chatBar_more_audioCall", kAudioCallTag);
        videoCallButton = makeItem({gap, kFirstRow + kRowStep}, "chatBar_more_videoCall", kVideoCallTag);
        maxIndex = 4;
        height = kOneToOneHeight;
    }
    // After every item, so that no item draws over a caption: the photo's
    // reaches down over the top of the video call's item.
    addCaption(*photoButton, "图片");
    addCaption(*takePicButton, "相机");
    // The panel resizes itself to the chosen height while keeping its origin and width. The scroll
    // content is exactly the frame's size, so there is only one page to scroll.
    setFrame({frame().origin, {width, height}});
    scrollview->setFrame({0, 0, width, height});
    scrollview->setContentSize({width, height});
    // The page control is 20 points high along the panel's bottom edge.
    pageControl->setFrame({0, height - 20, width, 20});
}

std::shared_ptr<ui::Button> ChatBarMoreView::makeItem(gfx::Point origin, const char* picture, long tag)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {origin.x, origin.y, kItemSide, kItemSide});
    button->setImage(gfx::imageNamed(picture));
    // The highlighted picture's name is the normal picture's name followed by "Selected", for
    // example "chatBar_more_photoSelected".
    button->setImage(gfx::imageNamed(std::string(picture) + "Selected"), ui::ControlState::Highlighted);
    button->setTag(tag);
    button->setName(picture);
    button->addTarget(fnd::weakRef(this), &ChatBarMoreView::itemTapped);
    scrollview->addSubview(button);
    return button;
}

void ChatBarMoreView::addCaption(const ui::Button& item, const std::string& caption)
{
    const gfx::Rect place = item.frame();
    // The caption sits 15 points below its item: for the photo at y 10, the caption spans y 75 to
    // 85, which overlaps the video item's top at 80.
    auto label = CustomLabel::create({place.x(), place.maxY() + kCaptionGap, kItemSide, kCaptionHeight});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(gfx::Font::system(kCaptionFontSize));
    label->setTextColor(HouseColors::secondaryText);
    label->setText(caption);
    scrollview->addSubview(label);
}

void ChatBarMoreView::itemTapped(ui::Button& button)
{
    // If the delegate is gone, the tap is dropped.
    std::shared_ptr<ChatBarMoreViewDelegate> listener = m_delegate.lock();
    if (!listener)
        return;
    using Item = ChatBarMoreViewDelegate::Item;
    // Each item is forwarded only when the delegate answers it, and unknown tags are ignored.
    switch (button.tag()) {
    case kPhotoTag:
        if (listener->answers(Item::Photo))
            listener->moreViewPhotoAction(*this);
        break;
    case kTakePicTag:
        if (listener->answers(Item::TakePicture))
            listener->moreViewTakePicAction(*this);
        break;
    case kAudioCallTag:
        if (listener->answers(Item::AudioCall))
            listener->moreViewAudioCallAction(*this);
        break;
    case kVideoCallTag:
        if (listener->answers(Item::VideoCall))
            listener->moreViewVideoCallAction(*this);
        break;
    default:
        break;
    }
}

void ChatBarMoreView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    const double width = scrollView.frame().width();
    // The page index is the number of whole widths scrolled: an offset of 320 on a 320-wide view
    // gives page 1. The width check avoids dividing by zero before the view is laid out.
    if (width > 0)
        pageControl->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width)));
}
