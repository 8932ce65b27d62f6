/*
 * Builds a choice overlay that sits on its view's bottom edge: a wheel of kWheelHeight with a bar
 * of kBarHeight above it. Each subview is made on the first call to its getter. build() adds the
 * wheel and the bar, and calling bgView() also makes the buttons and the optional title.
 * layoutSubviews() works out every frame again from the current bounds. A tap on "取消" only removes
 * the overlay. A tap on "确定" asks the subclass for chosenText, hands the text to the block if
 * there is one, then removes the overlay.
 */
#include "Core/PickerSheet.h"

#include "Core/CustomLabel.h"
#include "Foundation/Memory.h"
#include "UI/Button.h"
#include "UI/Label.h"

namespace {

constexpr double kButtonWidth = 50;
constexpr double kTitleWidth = 100;

} // namespace

PickerSheet::PickerSheet(const gfx::Rect& frame, Look look)
    : ui::View(frame)
    , m_look(std::move(look))
{
}

void PickerSheet::build()
{
    addSubview(pickView());
    addSubview(bgView());
}

gfx::Rect PickerSheet::wheelFrame() const
{
    const gfx::Rect area = bounds();
    // Example: bounds of height 600 at y 0 put the wheel at y 380, 220 high.
    return {area.minX(), area.maxY() - kWheelHeight, area.width(), kWheelHeight};
}

gfx::Rect PickerSheet::barFrame() const
{
    const gfx::Rect area = bounds();
    // The bar starts kHeight above the bottom, so it ends where the wheel begins. With the same
    // 600 high bounds it spans y 340 to 380.
    return {area.minX(), area.maxY() - kHeight, area.width(), kBarHeight};
}

gfx::Rect PickerSheet::confirmFrame() const
{
    // This frame is relative to the bar, which has the overlay's width. With width 375 and an
    // inset of 50, x is 325 and the 50-wide button ends at the right edge.
    return {bounds().width() - m_look.confirmRightInset, 0, kButtonWidth, kBarHeight};
}

gfx::Rect PickerSheet::titleFrame() const
{
    // This centres the title. With width 375, x is 187.5 - 50 = 137.5.
    return {bounds().width() / 2 - kTitleWidth / 2, 0, kTitleWidth, kBarHeight};
}

void PickerSheet::layoutSubviews()
{
    pickView()->setFrame(wheelFrame());
    bgView()->setFrame(barFrame());
    determine()->setFrame(confirmFrame());
    // m_title exists only when the Look had a title and bgView() has already built the bar.
    if (m_title)
        m_title->setFrame(titleFrame());
}

std::shared_ptr<ui::PickerView> PickerSheet::pickView()
{
    if (!m_pickView) {
        m_pickView = ui::PickerView::create(wheelFrame());
        m_pickView->setBackgroundColor(m_look.wheelBackground);
        m_pickView->setDataSource(fnd::weakRef(this));
        m_pickView->setDelegate(fnd::weakRef(this));
    }
    return m_pickView;
}

std::shared_ptr<ui::View> PickerSheet::bgView()
{
    if (m_bgView)
        return m_bgView;
    m_bgView = ui::View::create(barFrame());
    m_bgView->setBackgroundColor(m_look.barBackground);
    // The bar is rounded only for a positive radius. Clipping makes the buttons and the title
    // follow the rounded corners.
    if (m_look.barCornerRadius > 0) {
        m_bgView->setCornerRadius(m_look.barCornerRadius);
        m_bgView->setClipsToBounds(true);
    }
    // The first call to bgView() also creates both buttons through their getters.
    m_bgView->addSubview(cancel());
    m_bgView->addSubview(determine());
    if (m_look.title) {
        auto title = CustomLabel::create(titleFrame());
        title->setText(*m_look.title);
        title->setTextColor(m_look.titleColor);
        title->setFont(gfx::Font::system(14));
        title->setTextAlignment(gfx::TextAlignment::Center);
        m_bgView->addSubview(title);
        // The title is kept so that layoutSubviews can centre it again when the bounds change.
        m_title = std::move(title);
    }
    return m_bgView;
}

namespace {

std::shared_ptr<ui::Button> makeBarButton(const std::string& title, const gfx::Rect& frame, gfx::Color color,
                                          std::optional<double> fontSize)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(color);
    // Without a size, the button keeps its default font.
    if (fontSize)
        button->titleLabel().setFont(gfx::Font::system(*fontSize));
    return button;
}

} // namespace

std::shared_ptr<ui::Button> PickerSheet::cancel()
{
    if (!m_cancel) {
        m_cancel = makeBarButton("取消", {m_look.cancelX, 0, kButtonWidth, kBarHeight}, m_look.buttonTitleColor,
                                 m_look.buttonFontSize[0]);
        m_cancel->addTarget(fnd::weakRef(this), &PickerSheet::cancelBtn);
    }
    return m_cancel;
}

std::shared_ptr<ui::Button> PickerSheet::determine()
{
    if (!m_determine) {
        // Index 1 of buttonFontSize is the confirm button's size.
        m_determine = makeBarButton("确定", confirmFrame(), m_look.buttonTitleColor, m_look.buttonFontSize[1]);
        m_determine->addTarget(fnd::weakRef(this), &PickerSheet::determineBtn);
    }
    return m_determine;
}

void PickerSheet::cancelBtn(ui::Button&)
{
    removeFromSuperview();
}

void PickerSheet::determineBtn(ui::Button&)
{
    // The block may drop the caller's last reference to the overlay.
    auto protect = fnd::strongRef(this);
    std::optional<std::string> chosen = chosenText();
    // When chosenText gives nothing, the block is skipped and "确定" acts like "取消".
    if (m_block && chosen) {
        // The block runs from a copy, so it stays alive even if the block replaces m_block through
        // setBlock.
        Block block = m_block;
        block(*chosen);
    }
    // The overlay is removed only after the block has run, and `protect` keeps it alive until
    // then.
    removeFromSuperview();
}
