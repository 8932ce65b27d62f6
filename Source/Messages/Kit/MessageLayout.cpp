/*
 * Computes a message row's geometry from its model and the table width. of first picks the content
 * kind and measures it. It then wraps the content in a bubble with margins, hangs the bubble
 * beside the avatar on the sender's side with the name above, and takes the row height from the
 * lowest part. cached keeps the result on the model for one width.
 */
#include "Messages/Kit/MessageLayout.h"

#include <algorithm>
#include <cmath>

#include "Foundation/Value.h"
#include "Graphics/TextLayout.h"
#include "Messages/Kit/Emotion.h"
#include "Messages/Kit/KitStrings.h"
#include "Messages/Kit/MessageCellLook.h"
#include "Messages/Kit/MessageModel.h"

namespace {

constexpr double kAvatarGap = 5;
constexpr double kTailSide = 8;     // the bubble's tail side has the wider margin
constexpr double kInsetPlain = 10;
constexpr double kInsetVertical = 10;
// A bubble takes at most 62% of the table's width.
constexpr double kMaxBubbleShare = 0.62;
constexpr double kPictureSide = 120;
constexpr double kSmallestPicture = 40;
constexpr double kEmoticonSide = 100;
constexpr double kVoiceIcon = 20;
constexpr double kBubbleMinHeight = 40;

// The part of a text from the service a label can show at most.
std::string shownPart(const std::string& text)
{
    return fnd::prefixOfLength(text, static_cast<long>(gfx::TextLayout::kMaxLaidOutCharacters));
}

std::string captionOf(const chat::MessageBody& body)
{
    switch (body.type) {
    case chat::BodyType::Voice:
        // A negative duration shows as 0''.
        return std::to_string(std::max(0L, body.duration)) + "''";
    case chat::BodyType::Video:
        return kitText("message.video1") + " " + shownPart(body.displayName);
    case chat::BodyType::Location:
        return kitText("message.location1") + " " + shownPart(body.address);
    case chat::BodyType::File:
        return kitText("message.file1") + " " + shownPart(body.displayName);
    default:
        return shownPart(body.text);
    }
}

gfx::Size pictureSize(const chat::MessageBody& body)
{
    double width = body.width > 0 && std::isfinite(body.width) ? body.width : kPictureSide;
    double height = body.height > 0 && std::isfinite(body.height) ? body.height : kPictureSide;
    // The picture is scaled to fit a 120-point square with its shape kept, then each side is
    // raised to at least 40. 600 by 300 gives 120 by 60, while 1000 by 100 gives 120 by 12, raised
    // to 120 by 40. A missing or non-finite side counts as 120.
    const double fit = std::min(kPictureSide / width, kPictureSide / height);
    return {std::max(kSmallestPicture, std::round(width * fit)), std::max(kSmallestPicture, std::round(height * fit))};
}

} // namespace

MessageLayout MessageLayout::of(const MessageModel& model, double width)
{
    MessageLayout layout;
    layout.width = width;
    const double avatarSide = MessageCellLook::shared().avatarSize;
    const chat::MessageBody& body = model.message.body;
    const double maxBubble = std::floor(width * kMaxBubbleShare);
    const double left = model.isSender ? kInsetPlain : kTailSide + kInsetPlain;
    const double right = model.isSender ? kTailSide + kInsetPlain : kInsetPlain;

    gfx::Size content;
    // The kind is chosen in order: an emoticon with a picture name, an image, text (including an
    // emoticon without a picture name), and the captioned kinds last.
    if (model.bigEmotion && !model.bigEmotion->original.empty()) {
        layout.content = Content::Emoticon;
        content = {kEmoticonSide, kEmoticonSide};
    } else if (body.type == chat::BodyType::Image) {
        layout.content = Content::Picture;
        content = pictureSize(body);
    } else if (body.type == chat::BodyType::Text || model.bigEmotion) {
        layout.content = Content::Text;
        layout.text = convertToSystemEmoticons(body.text);
        const gfx::TextStyle style{gfx::Font::system(kTextFontSize)};
        // The text is wrapped at the widest content the bubble allows: a 375-point table gives
        // maxBubble 232, minus margins of 10 and 18, so 204.
        content = gfx::measure(layout.text, style, maxBubble - left - right).size;
    } else {
        layout.content = Content::Caption;
        layout.text = captionOf(body);
        const gfx::TextStyle style{gfx::Font::system(kCaptionFontSize)};
        content = gfx::measure(layout.text, style, maxBubble - left - right - kVoiceIcon).size;
        if (body.type == chat::BodyType::Voice)
            content.width = std::min(maxBubble - left - right, kVoiceIcon + 30 + 2.0 * std::min(body.duration, 60L));
        else
            content.width += kVoiceIcon + 4;
        content.height = std::max(content.height, kVoiceIcon);
    }

    const bool framed = layout.content != Content::Emoticon;
    // A framed bubble adds the side margins and 10 points above and below, and is at least 40
    // tall; an emoticon's bubble is the bare 100-point square.
    gfx::Size bubble = framed ? gfx::Size{content.width + left + right, content.height + 2 * kInsetVertical} : content;
    if (framed)
        bubble.height = std::max(bubble.height, kBubbleMinHeight);
    const double avatarX = model.isSender ? width - kPadding - avatarSide : kPadding;
    layout.avatar = {avatarX, kPadding, avatarSide, avatarSide};
    const double nameWidth = maxBubble;
    // The user's bubble ends 5 points left of the avatar. In a 375-point table with a 40-point
    // avatar, the avatar starts at x 325.
    const double bubbleX = model.isSender ? avatarX - kAvatarGap - bubble.width : avatarX + avatarSide + kAvatarGap;
    layout.name = {model.isSender ? avatarX - kAvatarGap - nameWidth : bubbleX, kPadding, nameWidth, kNameHeight};
    layout.bubble = {bubbleX, kPadding + kNameHeight, bubble.width, bubble.height};
    layout.contentFrame = framed ? gfx::Rect{left, (bubble.height - content.height) / 2, content.width, content.height}
                                 : gfx::Rect{0, 0, content.width, content.height};
    // A 40-tall bubble starts at 26 and ends at 66, below the avatar's 50, so the row is 66 + 10 =
    // 76 tall.
    layout.height = std::max(layout.avatar.maxY(), layout.bubble.maxY()) + kPadding;
    return layout;
}

const MessageLayout& MessageLayout::cached(MessageModel& model, double width)
{
    // A layout is made again only for a new width. An unchanged width reuses it even if the
    // message changed, so whoever changes the body or emoticon must reset model.layout.
    if (!model.layout || model.layout->width != width)
        model.layout = of(model, width);
    return *model.layout;
}
