#include "Messages/xiaoxiCell.h"

#include "Core/CustomLabel.h"
#include "Graphics/TextLayout.h"
#include "Messages/xiaoxiMd.h"

namespace {

constexpr double kDetailFontSize = 14;
constexpr double kCardAround = 84;
// Measured before the text, so that an empty text still takes one line.
constexpr const char* kMeasuredPrefix = "岚鲸会哈";

} // namespace

std::shared_ptr<xiaoxiCell> xiaoxiCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<xiaoxiCell>(new xiaoxiCell(style, reuseIdentifier));
}

xiaoxiCell::xiaoxiCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_card(ui::View::create())
    , m_title(CustomLabel::create())
    , m_detail(CustomLabel::create())
    , m_time(CustomLabel::create())
    , m_xian(CustomLabel::create())
{
    m_card->setBackgroundColor(gfx::Color::white());
    m_title->setTextAlignment(gfx::TextAlignment::Center);
    m_title->setFont(gfx::Font::system(16));
    m_title->setTextColorWithR(51, 51, 51, 1);
    m_time->setTextAlignment(gfx::TextAlignment::Right);
    m_time->setFont(gfx::Font::system(11));
    m_time->setTextColorWithR(233, 79, 63, 1);
    m_xian->setBackGroundColorWithR(207, 207, 207, 1);
    m_detail->setFont(gfx::Font::system(kDetailFontSize));
    m_detail->setTextColorWithR(51, 51, 51, 1);

    // The card stands 16 in from the row's sides under a 10-point gap; the
    // texts sit on it, placed from the row's edges.
    ui::View& content = *contentView();
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>> {m_card, m_title, m_time, m_xian, m_detail})
        content.addSubview(view);
    layout(*m_card).topSpaceToView(content, 10).leftSpaceToView(content, 16).rightSpaceToView(content, 16)
        .bottomSpaceToView(content, 0);
    layout(*m_title).topEqualToView(*m_card).leftEqualToView(*m_card).rightEqualToView(*m_card).heightIs(44);
    layout(*m_time).topSpaceToView(content, 40).rightSpaceToView(content, 46).widthIs(120).heightIs(12);
    layout(*m_xian).topSpaceToView(content, 54).leftSpaceToView(content, 46).rightSpaceToView(content, 46).heightIs(0.8);
    layout(*m_detail).topSpaceToView(content, 74).leftSpaceToView(content, 32).rightSpaceToView(content, 32);
}

double xiaoxiCell::detailHeight(const std::string& messageDetail, double width)
{
    const gfx::TextStyle style{gfx::Font::system(kDetailFontSize)};
    return gfx::measure(kMeasuredPrefix + messageDetail, style, width - 64, 1000).size.height;
}

double xiaoxiCell::rowHeight(const std::string& messageDetail, double width)
{
    return detailHeight(messageDetail, width) + kCardAround;
}

void xiaoxiCell::setMd(std::shared_ptr<xiaoxiMd> md)
{
    m_md = std::move(md);
    if (!m_md)
        return;
    m_title->setText(m_md->messageTitle);
    m_time->setText(m_md->dateText());
    m_detail->setText(m_md->messageDetail);
    layout(*m_detail).heightIs(detailHeight(m_md->messageDetail, frame().width()));
    setNeedsLayout();
}
