/*
 * Lays out a 72-point conversation row. The constructor makes the picture, unread badge, title,
 * latest-text and date labels once and adds them to the content view. setModel() places them for
 * the given row width and fills in the title, the picture and the badge from the model. The
 * latest-text and date labels get their frames here, but their text is left to the caller through
 * detailLabel() and timeLabel().
 */
#include "Messages/Kit/ConversationCell.h"

#include <algorithm>

#include "Core/HouseLook.h"
#include "Graphics/TextLayout.h"
#include "Messages/Kit/ConversationModel.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace {

constexpr double kAvatarSide = 48;
constexpr double kBadgeHeight = 18;

} // namespace

std::shared_ptr<ConversationCell> ConversationCell::create(ui::TableViewCellStyle style,
                                                           const std::string& reuseIdentifier)
{
    return std::shared_ptr<ConversationCell>(new ConversationCell(style, reuseIdentifier));
}

ConversationCell::ConversationCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    m_avatar = ui::ImageView::create({16, 12, kAvatarSide, kAvatarSide});
    m_avatar->setCornerRadius(kAvatarSide / 2);
    m_avatar->setClipsToBounds(true);
    m_avatar->setContentMode(gfx::ContentMode::ScaleAspectFill);
    m_badge = ui::Label::create();
    m_badge->setName("unreadBadge");
    m_badge->setFont(gfx::Font::system(11));
    m_badge->setTextColor(gfx::Color::white());
    m_badge->setTextAlignment(gfx::TextAlignment::Center);
    m_badge->setBackgroundColor(gfx::Color::rgb(255, 59, 48));
    m_badge->setCornerRadius(kBadgeHeight / 2);
    m_badge->setClipsToBounds(true);
    m_title = ui::Label::create();
    m_title->setFont(gfx::Font::system(16));
    m_title->setTextColor(HouseColors::text);
    m_detail = ui::Label::create();
    m_detail->setFont(gfx::Font::system(14));
    m_detail->setTextColor(HouseColors::faintText);
    m_time = ui::Label::create();
    m_time->setFont(gfx::Font::system(12));
    m_time->setTextColor(HouseColors::faintText);
    m_time->setTextAlignment(gfx::TextAlignment::Right);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{m_avatar, m_title, m_detail,
                                                                                         m_time, m_badge})
        contentView()->addSubview(view);
}

void ConversationCell::setModel(const ConversationModel& model, double width)
{
    // textX is 16 + 48 + 15 = 79. For a width of 375 the latest-text label spans 79 to 359, and
    // the date label is right-aligned in 259 to 359.
    const double textX = 16 + kAvatarSide + 15;
    m_title->setFrame({textX, 14, width - textX - 110, 22});
    m_title->setText(model.title);
    m_detail->setFrame({textX, 40, width - textX - 16, 18});
    m_time->setFrame({width - 116, 16, 100, 14});
    // With an address, the kit's picture shows while the address loads. Without one, the kit's
    // picture is set directly, replacing whatever a reused cell showed before.
    if (!model.avatarURL.empty())
        m_avatar->setImageWithURL(model.avatarURL, gfx::imageNamed(model.avatarImageName));
    else
        m_avatar->setImage(gfx::imageNamed(model.avatarImageName));
    const long unread = model.conversation.unreadMessagesCount;
    // A count of zero or below hides the badge; negatives would read "0". Above 99 the text is
    // "99+".
    m_badge->setHidden(unread <= 0);
    m_badge->setText(unread > 99 ? "99+" : std::to_string(std::max(0L, unread)));
    // A text w points wide gives a badge max(18, w + 8) wide, so a single digit stays an 18-point
    // circle. Its x of 64 - width/2 - 2 (53 for 18 wide) puts it across the picture's top-right
    // edge.
    const double badgeWidth = std::max(kBadgeHeight, gfx::measure(m_badge->text(), {m_badge->font()}, 0).size.width + 8);
    m_badge->setFrame({16 + kAvatarSide - badgeWidth / 2 - 2, 8, badgeWidth, kBadgeHeight});
}
