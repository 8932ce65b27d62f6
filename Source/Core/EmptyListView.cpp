/*
 * Builds the placeholder shown over an empty list. It is either one centred line of text, or a
 * 150-point square column centred in the view with an 80-point picture above the text. create runs
 * build once and keeps the label in m_text. The content's name goes on whichever view is
 * outermost.
 */
#include "Core/EmptyListView.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "UI/ImageView.h"

namespace {

constexpr gfx::Color kColumnBackground = HouseColors::listBackground;
constexpr double kColumnWidth = 150;
constexpr double kPictureSide = 80;
// The text sits this far below the top of the picture.
constexpr double kTextTop = 90;
// Without a picture the text is wider than the column: "抱歉，没有找到相关项目" fits.
constexpr double kTextAloneWidth = 200;

} // namespace

std::shared_ptr<EmptyListView> EmptyListView::create(const gfx::Rect& bounds, const Content& content)
{
    auto view = std::shared_ptr<EmptyListView>(new EmptyListView(bounds));
    view->build(content);
    return view;
}

EmptyListView::EmptyListView(const gfx::Rect& bounds)
    : ui::View(bounds)
{
}

void EmptyListView::build(const Content& content)
{
    const gfx::Point middle {bounds().width() / 2, bounds().height() / 2};
    m_text = CustomLabel::create();
    m_text->setText(content.text);
    m_text->setFont(gfx::Font::system(content.textSize));
    m_text->setTextColor(content.textColor);
    m_text->setTextAlignment(gfx::TextAlignment::Center);
    if (content.picture.empty()) {
        // One line high (the font size plus 2 points) and 200 wide, centred on the view.
        m_text->setFrame({0, 0, kTextAloneWidth, content.textSize + 2});
        m_text->setCenter(middle);
        m_text->setName(content.name);
        addSubview(m_text);
        return;
    }
    auto column = ui::View::create({0, 0, kColumnWidth, kColumnWidth});
    column->setCenter(middle);
    column->setBackgroundColor(kColumnBackground);
    column->setName(content.name);
    // Centred across the column: (150 - 80) / 2 = 35 points from the left, at its top.
    column->addSubview(ui::ImageView::createNamed(content.picture,
                                                  {(kColumnWidth - kPictureSide) / 2, 0, kPictureSide, kPictureSide}));
    // At 90 the text leaves a 10-point gap below the 80-point picture; its frame is 16 points high
    // whatever textSize is.
    m_text->setFrame({0, kTextTop, kColumnWidth, 16});
    column->addSubview(m_text);
    addSubview(column);
}
