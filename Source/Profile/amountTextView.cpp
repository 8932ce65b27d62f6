/*
 * Lays out field, "至", field, "万" left to right at the view's full height with fixed widths and
 * gaps. Each part is made by its accessor on first call and kept, and create calls all four so
 * everything is attached from the start. Fields take digits from a number pad and sit on a
 * one-point underline; a touch ending on the view itself ends editing.
 */
#include "Profile/amountTextView.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "UI/TextField.h"

namespace {

// Two fields of 40 and two labels of 14, separated by gaps of 5.
constexpr double kFieldWidth = 40;
constexpr double kTextWidth = 14;
constexpr double kGap = 5;

} // namespace

std::shared_ptr<amountTextView> amountTextView::create(const gfx::Rect& frame)
{
    // Each accessor makes its part on first call, so these four calls build and attach everything;
    // later calls return the same objects.
    auto view = std::shared_ptr<amountTextView>(new amountTextView(frame));
    view->addSubview(view->leftview());
    view->addSubview(view->lefttext());
    view->addSubview(view->rightview());
    view->addSubview(view->righttext());
    return view;
}

amountTextView::amountTextView(const gfx::Rect& frame)
    : ui::View(frame)
{
}

std::shared_ptr<ui::TextField> amountTextView::makeField(double x, const char* name)
{
    const double height = bounds().height();
    auto field = ui::TextField::create({x, 0, kFieldWidth, height});
    field->setName(name);
    field->setFont(gfx::Font::system(14));
    field->setTextColor(HouseColors::highlight);
    field->setTextAlignment(gfx::TextAlignment::Center);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    // The underline fills the field's last point row and ignores touches so taps still reach the
    // field.
    auto underline = ui::View::create({0, height - 1, kFieldWidth, 1});
    underline->setBackgroundColor(HouseColors::text);
    underline->setUserInteractionEnabled(false);
    field->addSubview(underline);
    return field;
}

std::shared_ptr<CustomLabel> amountTextView::makeText(double x, const char* text)
{
    auto label = CustomLabel::create({x, 0, kTextWidth, bounds().height()});
    label->setTextFont(14);
    label->setTextColor(HouseColors::text);
    label->setNumberOfLines(1);
    label->setText(text);
    return label;
}

std::shared_ptr<ui::TextField> amountTextView::leftview()
{
    if (!m_leftview)
        m_leftview = makeField(0, "leftview");
    return m_leftview;
}

std::shared_ptr<CustomLabel> amountTextView::lefttext()
{
    if (!m_lefttext)
        m_lefttext = makeText(kFieldWidth + kGap, "至");
    return m_lefttext;
}

std::shared_ptr<ui::TextField> amountTextView::rightview()
{
    // Positions: left field at 0, "至" at 45, right field at 40+5+14+5 = 64, "万" at 2*45+14+5 =
    // 109, so the row needs 123 points.
    if (!m_rightview)
        m_rightview = makeField(kFieldWidth + kGap + kTextWidth + kGap, "rightview");
    return m_rightview;
}

std::shared_ptr<CustomLabel> amountTextView::righttext()
{
    if (!m_righttext)
        m_righttext = makeText(2 * (kFieldWidth + kGap) + kTextWidth + kGap, "万");
    return m_righttext;
}

void amountTextView::touchesEnded(const ui::Touch&)
{
    // Forces any field in this view to resign, dismissing the number pad when a touch lands beside
    // the fields.
    endEditing(true);
}
