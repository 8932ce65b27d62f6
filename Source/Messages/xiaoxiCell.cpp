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
{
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

CustomLabel& xiaoxiCell::title()
{
    if (!m_title) {
        m_title = CustomLabel::create();
        m_title->setTextAlignment(gfx::TextAlignment::Center);
        m_title->setFont(gfx::Font::system(16));
        m_title->setTextColorWithR(51, 51, 51, 1);
    }
    return *m_title;
}

CustomLabel& xiaoxiCell::time()
{
    if (!m_time) {
        m_time = CustomLabel::create();
        m_time->setTextAlignment(gfx::TextAlignment::Right);
        m_time->setFont(gfx::Font::system(11));
        m_time->setTextColorWithR(233, 79, 63, 1);
    }
    return *m_time;
}

CustomLabel& xiaoxiCell::xian()
{
    if (!m_xian) {
        m_xian = CustomLabel::create();
        m_xian->setBackGroundColorWithR(207, 207, 207, 1);
    }
    return *m_xian;
}

CustomLabel& xiaoxiCell::detail()
{
    if (!m_detail) {
        m_detail = CustomLabel::create();
        m_detail->setFont(gfx::Font::system(kDetailFontSize));
        m_detail->setTextColorWithR(51, 51, 51, 1);
    }
    return *m_detail;
}

void xiaoxiCell::setMd(std::shared_ptr<xiaoxiMd> md)
{
    m_md = std::move(md);
    if (!m_md)
        return;
    const double width = frame().width();
    const double height = frame().height();
    if (!m_card) {
        m_card = ui::View::create();
        m_card->setBackgroundColor(gfx::Color::white());
        contentView()->addSubview(m_card);
        for (CustomLabel* label : {&title(), &time(), &xian(), &detail()})
            m_card->addSubview(std::static_pointer_cast<ui::View>(label->shared_from_this()));
    }
    const double cardWidth = width - 32;
    m_card->setFrame({16, 10, cardWidth, height - 10});
    title().setFrame({0, 0, cardWidth, 44});
    title().setText(m_md->messageTitle);
    time().setFrame({cardWidth - 150, 30, 120, 12});
    time().setText(m_md->dateText());
    xian().setFrame({30, 44, cardWidth - 60, 0.8});
    detail().setFrame({16, 64, width - 64, detailHeight(m_md->messageDetail, width)});
    detail().setText(m_md->messageDetail);
}
