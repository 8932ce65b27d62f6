/*
 * Draws one message row and the grey time row. The MessageCell constructor builds the view tree
 * once: avatar button, name, a stretchable bubble holding picture, icon and text, a spinner and a
 * resend key. setModel places each part from the model's cached MessageLayout, then calls
 * showAvatar, showContent and showState in that order; showState reads the bubble frame that
 * setModel has just set. Taps go out through onAvatar and onResend, with the cell passed along.
 * MessageTimeCell is one centred label.
 */
#include "Messages/Kit/MessageCell.h"

#include "Core/HouseLook.h"
#include "Graphics/TextLayout.h"
#include "Messages/Kit/MessageCellLook.h"
#include "Messages/Kit/MessageLayout.h"
#include "Messages/Kit/MessageModel.h"
#include "Messages/Kit/StretchImageView.h"
#include "UI/ActivityIndicatorView.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace {

// This is the side of the square that the spinner and the resend key share.
constexpr double kStateSide = 20;
const gfx::Color kNameColor = HouseColors::faintText;
const gfx::Color kPlainSenderBubble = gfx::Color::rgb(255, 217, 211);

} // namespace

std::shared_ptr<MessageCell> MessageCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<MessageCell>(new MessageCell(style, reuseIdentifier));
}

MessageCell::MessageCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
    m_avatar = ui::Button::create();
    m_avatar->setName("avatar");
    m_avatarImage = ui::ImageView::create();
    m_avatarImage->setContentMode(gfx::ContentMode::ScaleAspectFill);
    m_avatarImage->setClipsToBounds(true);
    m_avatar->addSubview(m_avatarImage);
    m_avatar->addAction([this](ui::Button&) {
        // The handler is copied into a local before the call, and an empty one is skipped.
        if (auto handler = onAvatar)
            handler(*this);
    });
    m_name = ui::Label::create();
    m_name->setFont(gfx::Font::system(kNameFontSize));
    m_name->setTextColor(kNameColor);
    m_bubble = StretchImageView::create();
    m_bubble->setName("bubble");
    m_text = ui::Label::create();
    m_text->setNumberOfLines(0);
    m_text->setLineBreakMode(gfx::LineBreak::WordWrap);
    m_text->setTextColor(HouseColors::text);
    m_picture = ui::ImageView::create();
    m_picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    m_picture->setClipsToBounds(true);
    m_picture->setCornerRadius(4);
    m_icon = ui::ImageView::create();
    m_icon->setContentMode(gfx::ContentMode::ScaleAspectFit);
    m_bubble->addSubview(m_picture);
    m_bubble->addSubview(m_icon);
    m_bubble->addSubview(m_text);
    m_spinner = ui::ActivityIndicatorView::create();
    m_resend = ui::Button::create();
    m_resend->setName("resend");
    m_resend->setTitle("!");
    m_resend->setTitleColor(gfx::Color::white());
    m_resend->setBackgroundColor(HouseColors::themeRed);
    m_resend->setCornerRadius(kStateSide / 2);
    m_resend->addAction([this](ui::Button&) {
        if (auto handler = onResend)
            handler(*this);
    });
    // Only these five go into contentView; the picture, icon and text live inside the bubble, so
    // they move with its frame.
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             m_avatar, m_name, m_bubble, m_spinner, m_resend})
        contentView()->addSubview(view);
}

ui::View& MessageCell::bubbleView() { return *m_bubble; }

void MessageCell::setModel(std::shared_ptr<MessageModel> model, double width)
{
    m_model = std::move(model);
    if (!m_model)
        return;
    const MessageLayout& layout = MessageLayout::cached(*m_model, width);
    // The cell keeps the origin the table gave it and takes its height from the same cached layout
    // that heightForRowAtIndexPath reads, so the two agree.
    setFrame({frame().origin, {width, layout.height}});
    m_avatar->setFrame(layout.avatar);
    m_avatarImage->setFrame({{0, 0}, layout.avatar.size});
    // The rounding is read from the shared look on every call, so a reused cell follows a look
    // changed since it was built.
    m_avatarImage->setCornerRadius(MessageCellLook::shared().avatarCornerRadius);
    m_name->setFrame(layout.name);
    // Names line up on the sender's side: the user's own to the right, others to the left.
    m_name->setTextAlignment(m_model->isSender ? gfx::TextAlignment::Right : gfx::TextAlignment::Left);
    m_name->setText(m_model->nickname);
    m_bubble->setFrame(layout.bubble);
    showAvatar(*m_model);
    showContent(*m_model, layout);
    showState(*m_model);
}

void MessageCell::showAvatar(const MessageModel& model)
{
    // The avatar is chosen in order: a picture of the application's own, then a download from the
    // address with the default avatar shown meanwhile, then the default alone.
    if (model.avatarImage)
        m_avatarImage->setImage(model.avatarImage);
    else if (!model.avatarURL.empty())
        m_avatarImage->setImageWithURL(model.avatarURL, gfx::imageNamed(kDefaultAvatar));
    else
        m_avatarImage->setImage(gfx::imageNamed(kDefaultAvatar));
}

void MessageCell::showContent(const MessageModel& model, const MessageLayout& layout)
{
    const MessageCellLook& look = MessageCellLook::shared();
    // Only a big emoticon goes without a bubble.
    const bool framed = layout.content != MessageLayout::Content::Emoticon;
    const std::string& bubbleName = model.isSender ? look.senderBubble : look.receiverBubble;
    // With a bubble picture named in the look, the picture stretches between its caps over a clear
    // background. Otherwise the bubble is a rounded colour block, with one colour for the user and
    // white for others, or nothing at all for an emoticon.
    if (framed && !bubbleName.empty()) {
        m_bubble->setImage(gfx::imageNamed(bubbleName), model.isSender ? look.senderLeftCap : look.receiverLeftCap,
                           model.isSender ? look.senderTopCap : look.receiverTopCap);
        m_bubble->setBackgroundColor(gfx::Color::clear());
    } else {
        m_bubble->setImage(nullptr, 0, 0);
        m_bubble->setBackgroundColor(framed ? (model.isSender ? kPlainSenderBubble : gfx::Color::white())
                                            : gfx::Color::clear());
        m_bubble->setCornerRadius(framed ? 6 : 0);
    }
    // All three content views are hidden and the picture cleared first, so a reused cell shows
    // nothing of its earlier row's kind or picture.
    m_text->setHidden(true);
    m_picture->setHidden(true);
    m_icon->setHidden(true);
    m_picture->setImage(nullptr);
    const chat::MessageBody& body = model.message.body;
    switch (layout.content) {
    case MessageLayout::Content::Text:
        m_text->setHidden(false);
        m_text->setFont(gfx::Font::system(MessageLayout::kTextFontSize));
        m_text->setFrame(layout.contentFrame);
        m_text->setText(layout.text);
        break;
    case MessageLayout::Content::Emoticon:
        m_picture->setHidden(false);
        m_picture->setCornerRadius(0);
        m_picture->setContentMode(gfx::ContentMode::ScaleAspectFit);
        m_picture->setFrame(layout.contentFrame);
        // The layout picks this case only when the emoticon's original name is non-empty.
        m_picture->setImage(gfx::imageNamed(model.bigEmotion->original));
        break;
    case MessageLayout::Content::Picture: {
        m_picture->setHidden(false);
        m_picture->setCornerRadius(4);
        m_picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
        m_picture->setFrame(layout.contentFrame);
        // The picture kept for sending first, then the service's copy; both
        // are decoded off the main thread at the size the bubble shows.
        std::weak_ptr<ui::ImageView> picture = m_picture;
        // Loading runs in a chain: the local file first, then on a null image the service's
        // address, then on a second null image the model's fail picture, if it names one. The
        // views are held weakly, so a result arriving after the view is gone does nothing.
        auto showFailure = [picture, failName = model.failImageName](gfx::ImagePtr image) {
            if (auto view = picture.lock(); view && !image && !failName.empty())
                view->setImage(gfx::imageNamed(failName));
        };
        auto orFromService = [picture, remote = body.remoteURL, showFailure](gfx::ImagePtr image) {
            auto view = picture.lock();
            if (!view || image)
                return;
            if (remote.empty())
                showFailure(nullptr);
            else
                view->setImageWithURL(remote, nullptr, showFailure);
        };
        // Without a local path, loading goes straight to the service step.
        if (!body.localPath.empty())
            m_picture->setImageWithFile(body.localPath, nullptr, orFromService);
        else
            orFromService(nullptr);
        break;
    }
    case MessageLayout::Content::Caption: {
        const std::vector<std::string>& frames = model.isSender ? look.senderVoiceFrames : look.receiverVoiceFrames;
        const bool voice = body.type == chat::BodyType::Voice;
        // The icon shows only for voice when the look has frames, and the first frame is used as a
        // still.
        m_icon->setHidden(!voice || frames.empty());
        if (voice && !frames.empty())
            m_icon->setImage(gfx::imageNamed(frames.front()));
        const gfx::Rect area = layout.contentFrame;
        const double icon = voice ? 24 : 0;
        // The 20-point icon sits at the outer edge, the right for the user's own and the left
        // otherwise. The text takes the rest minus 24: an area {18, 10, 80, 20} for the user's
        // voice puts the icon at x 78 and the text at {18, 10, 56, 20}, right-aligned.
        m_icon->setFrame({model.isSender ? area.maxX() - 20 : area.x(), area.y() + (area.height() - 20) / 2, 20, 20});
        m_text->setHidden(false);
        m_text->setFont(gfx::Font::system(MessageLayout::kCaptionFontSize));
        m_text->setFrame({model.isSender ? area.x() : area.x() + icon, area.y(), area.width() - icon, area.height()});
        m_text->setTextAlignment(voice && model.isSender ? gfx::TextAlignment::Right : gfx::TextAlignment::Left);
        m_text->setText(layout.text);
        // This case returns early because it set its own alignment. The other kinds fall through
        // and reset it to left, undoing a caption's right alignment on a reused cell.
        return;
    }
    }
    m_text->setTextAlignment(gfx::TextAlignment::Left);
}

void MessageCell::showState(const MessageModel& model)
{
    const gfx::Rect bubble = m_bubble->frame();
    // The state square sits 5 points left of the bubble, centred on it: a bubble {200, 26, 100,
    // 40} gives {175, 36, 20, 20}.
    const gfx::Rect state{bubble.x() - 5 - kStateSide, bubble.y() + (bubble.height() - kStateSide) / 2, kStateSide,
                          kStateSide};
    const chat::MessageStatus status = model.message.status;
    // The spinner turns only for the user's own messages still in flight, and is stopped
    // otherwise, which matters for reused cells.
    const bool sending = model.isSender &&
                         (status == chat::MessageStatus::Delivering || status == chat::MessageStatus::Pending);
    m_spinner->setFrame(state);
    if (sending)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    m_resend->setFrame(state);
    // The resend key shows only for the user's own messages that failed.
    m_resend->setHidden(!(model.isSender && status == chat::MessageStatus::Failed));
}

std::shared_ptr<MessageTimeCell> MessageTimeCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<MessageTimeCell>(new MessageTimeCell(style, reuseIdentifier));
}

MessageTimeCell::MessageTimeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
    m_label = ui::Label::create();
    m_label->setFont(gfx::Font::system(kFontSize));
    m_label->setTextColor(kNameColor);
    m_label->setTextAlignment(gfx::TextAlignment::Center);
    contentView()->addSubview(m_label);
}

void MessageTimeCell::setTime(const std::string& text)
{
    // The label's width is read from the cell's frame at call time, so the frame must be set
    // first, as cellForRowAtIndexPath does.
    m_label->setFrame({0, 0, frame().size.width, kHeight});
    m_label->setText(text);
}
