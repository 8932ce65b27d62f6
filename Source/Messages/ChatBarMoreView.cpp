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
constexpr long kColumns = 4;
constexpr double kFirstRow = 10;
constexpr double kRowStep = 70;
// Just under the item, so that a caption stays within its row's step.
constexpr double kCaptionGap = 2;
constexpr double kCaptionHeight = 14;

gfx::Color& defaultBackground()
{
    static gfx::Color color = gfx::Color::white();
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
    const double gap = (width - kColumns * kItemSide) / (kColumns + 1);
    scrollview = ui::ScrollView::create();
    scrollview->setPagingEnabled(true);
    scrollview->setShowsHorizontalScrollIndicator(false);
    scrollview->setShowsVerticalScrollIndicator(false);
    scrollview->setDelegate(fnd::weakRef(this));
    addSubview(scrollview);
    pageControl = ui::PageControl::create();
    pageControl->setNumberOfPages(1);
    pageControl->setCurrentPage(0);
    pageControl->setHidesForSinglePage(true);
    addSubview(pageControl);

    long slot = 0;
    auto place = [&slot, gap] {
        const long column = slot % kColumns;
        const long row = slot / kColumns;
        ++slot;
        return gfx::Point{gap + column * (gap + kItemSide), kFirstRow + row * kRowStep};
    };
    photoButton = makeItem(place(), "chatBar_more_photo", kPhotoTag, "图片");
    takePicButton = makeItem(place(), "chatBar_more_camera", kTakePicTag, "相机");
    maxIndex = 1;
    if (type == 0) {
        audioCallButton = makeItem(place(), "chatBar_more_audioCall", kAudioCallTag, "语音通话");
        videoCallButton = makeItem(place(), "chatBar_more_videoCall", kVideoCallTag, "视频通话");
        maxIndex = 4;
    }
    const long rows = (slot + kColumns - 1) / kColumns;
    const double height = static_cast<double>(rows) * kRowStep + 2 * kFirstRow;
    setFrame({frame().origin, {width, height}});
    scrollview->setFrame({0, 0, width, height});
    scrollview->setContentSize({width, height});
    pageControl->setFrame({0, height - 20, width, 20});
}

std::shared_ptr<ui::Button> ChatBarMoreView::makeItem(gfx::Point origin, const char* picture, long tag,
                                                      const std::string& caption)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {origin.x, origin.y, kItemSide, kItemSide});
    button->setImage(gfx::imageNamed(picture));
    button->setImage(gfx::imageNamed(std::string(picture) + "Selected"), ui::ControlState::Highlighted);
    button->setTag(tag);
    button->setName(picture);
    button->addTarget(fnd::weakRef(this), &ChatBarMoreView::itemTapped);
    scrollview->addSubview(button);
    auto label = CustomLabel::create({origin.x, origin.y + kItemSide + kCaptionGap, kItemSide, kCaptionHeight});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(gfx::Font::system(11));
    label->setTextColor(HouseColors::secondaryText);
    label->setText(caption);
    scrollview->addSubview(label);
    return button;
}

void ChatBarMoreView::itemTapped(ui::Button& button)
{
    std::shared_ptr<ChatBarMoreViewDelegate> listener = m_delegate.lock();
    if (!listener)
        return;
    using Item = ChatBarMoreViewDelegate::Item;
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
    if (width > 0)
        pageControl->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width)));
}
