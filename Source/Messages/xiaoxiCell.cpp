/*
 * Builds a system message's row: a white card holding a centred title, a red date, a grey rule and
 * a multi-line text, each placed by constraints against the content view. setMd copies a message's
 * texts into the labels. layoutSubviews then sets the text label's height from detailHeight at the
 * row's current width, so the auto-height helper ends the row below the text. prepareGlyphs warms
 * the same three fonts with the same texts that setMd shows.
 */
#include "Messages/xiaoxiCell.h"

#include "Core/CellViews.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Graphics/GlyphPreparation.h"
#include "Graphics/TextLayout.h"
#include "Messages/xiaoxiMd.h"
#include "UI/Screen.h"

namespace {

constexpr double kTitleFontSize = 16;
constexpr double kTimeFontSize = 11;
constexpr double kDetailFontSize = 14;
// The text starts 74 points below the row's top; with kBelowDetail's 10 under it, the row is the
// text's height plus 84.
constexpr double kDetailTop = 74;
constexpr double kBelowDetail = 10;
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
    setBackgroundColor(HouseColors::listBackground);
    // The card stands 16 in from the row's sides under a 10-point gap; the
    // texts sit on it, placed from the row's edges.
    ui::View& content = *contentView();
    m_card = cellViews::filled(content, gfx::Color::white());
    layout(*m_card).topSpaceToView(content, 10).leftSpaceToView(content, 16).rightSpaceToView(content, 16)
        .bottomSpaceToView(content, 0);

    m_title =
        cellViews::label(content, {.size = kTitleFontSize, .color = HouseColors::text, .alignment = gfx::TextAlignment::Center});
    // The title spans the card's width in a band 44 points tall at the card's top.
    layout(*m_title).topEqualToView(*m_card).leftEqualToView(*m_card).rightEqualToView(*m_card).heightIs(44);

    m_time =
        cellViews::label(content, {.size = kTimeFontSize, .color = HouseColors::themeRed, .alignment = gfx::TextAlignment::Right});
    // The date is 120 points wide, with its right edge 46 points in from the row's right, and sits
    // 40 points down.
    layout(*m_time).topSpaceToView(content, 40).rightSpaceToView(content, 46).widthIs(120).heightIs(12);

    m_xian = cellViews::line(content, gfx::Color::rgb(207, 207, 207));
    // The rule sits 54 points down, 46 points in from each side.
    layout(*m_xian).topSpaceToView(content, 54).leftSpaceToView(content, 46).rightSpaceToView(content, 46).heightIs(0.8);

    m_detail = cellViews::label(content, {.size = kDetailFontSize, .color = HouseColors::text});
    layout(*m_detail).topSpaceToView(content, kDetailTop).leftSpaceToView(content, 32).rightSpaceToView(content, 32);
    // Ties the row's bottom to 10 points below the text label.
    setupAutoHeight(*m_detail, kBelowDetail);
}

double xiaoxiCell::detailHeight(const std::string& messageDetail, double width)
{
    const gfx::TextStyle style{gfx::Font::system(kDetailFontSize)};
    // The label is inset 32 points on each side, hence width - 64: a row 375 wide measures its
    // text at 311. The height is capped at 1000.
    return gfx::measure(kMeasuredPrefix + messageDetail, style, width - 64, 1000).size.height;
}

void xiaoxiCell::prepareGlyphs(const std::vector<std::shared_ptr<xiaoxiMd>>& messages)
{
    std::vector<std::string> titles;
    std::vector<std::string> times;
    std::vector<std::string> details;
    for (const std::shared_ptr<xiaoxiMd>& message : messages) {
        if (!message)
            continue;
        titles.push_back(gfx::preparedStart(message->messageTitle));
        // The times use dateText, the same text setMd puts in the date label.
        times.push_back(message->dateText());
        details.push_back(gfx::preparedStart(message->messageDetail));
    }
    // The three fonts match the labels' sizes (16, 11 and 14) and are prepared at the main
    // screen's scale.
    gfx::prepareGlyphs({{gfx::Font::system(kTitleFontSize), std::move(titles)},
                        {gfx::Font::system(kTimeFontSize), std::move(times)},
                        {gfx::Font::system(kDetailFontSize), std::move(details)}},
                       ui::Screen::main().scale(), {});
}

void xiaoxiCell::setMd(std::shared_ptr<xiaoxiMd> md)
{
    m_md = std::move(md);
    // A null message returns without touching the labels.
    if (!m_md)
        return;
    m_title->setText(m_md->messageTitle);
    m_time->setText(m_md->dateText());
    m_detail->setText(m_md->messageDetail);
    setNeedsLayout();
}

void xiaoxiCell::layoutSubviews()
{
    // The text's height depends on the width the row is laid out at, which a
    // measuring cell learns only here.
    layout(*m_detail).heightIs(detailHeight(m_md ? m_md->messageDetail : "", frame().width()));
    ui::TableViewCell::layoutSubviews();
}
