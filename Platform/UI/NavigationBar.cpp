/*
 * Implements the navigation bar. showItem() removes the previous screen's views and builds views
 * for the new item's left and right bar button items: a custom view as given, or else a system
 * button that presses the item. It adds a back button when a back title is given and there is no
 * left item, then restyles and lays out at once. restyle() pushes the tint and title colours onto
 * those buttons and the title label. layoutSubviews() places everything in the lower 44 points,
 * and draw() paints the background. Each bar's colours start from the shared appearance when the
 * bar is made.
 */
#include "UI/NavigationBar.h"

#include <algorithm>
#include "Foundation/ProcessReset.h"
#include "Graphics/Canvas.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationItem.h"
#include "UI/Screen.h"

namespace ui {

namespace {

constexpr gfx::Color kDefaultBarColor = gfx::Color::rgb(247, 247, 247);
constexpr gfx::Color kHairlineColor = gfx::Color::rgb(0, 0, 0, 0.3);
constexpr double kItemMargin = 8;
constexpr double kItemFontSize = 17;

gfx::Color itemColor(const std::shared_ptr<BarButtonItem>& item, gfx::Color barTint)
{
    // An item's own tint wins; with no item, or an item without a tint, the bar's tint is used.
    return item && item->tintColor() ? *item->tintColor() : barTint;
}

} // namespace

std::shared_ptr<NavigationBar> NavigationBar::create()
{
    return std::shared_ptr<NavigationBar>(new NavigationBar());
}

NavigationBarAppearance& NavigationBar::appearance()
{
    // One appearance for the process. Its fields seed each bar's members in their initialisers, so
    // changing it later affects only bars made afterwards.
    static NavigationBarAppearance look;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("navigation bar appearance", [] { look = NavigationBarAppearance(); });
    return look;
}

// The bar starts screen-wide and 64 points tall. NavigationController re-frames it to its own
// width at each layout.
NavigationBar::NavigationBar() : View({0, 0, Screen::main().bounds().width(), kHeight})
{
    m_titleLabel = Label::create();
    m_titleLabel->setFont(kTitleFont);
    m_titleLabel->setTextAlignment(gfx::TextAlignment::Center);
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> color)
{
    m_barTintColor = color;
    setNeedsDisplay();
}

void NavigationBar::setBackgroundImage(gfx::ImagePtr image)
{
    m_backgroundImage = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::setTintColor(gfx::Color color)
{
    m_tintColor = color;
    restyle();
}

void NavigationBar::setTitleTextColor(gfx::Color color)
{
    m_titleTextColor = color;
    restyle();
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsDisplay();
}

std::shared_ptr<View> NavigationBar::makeItemView(const std::shared_ptr<BarButtonItem>& item)
{
    if (!item)
        return nullptr;
    // A custom view is used as is: it gets no press action here and no colours from restyle().
    if (item->customView())
        return item->customView();
    auto button = Button::create(ButtonType::System);
    button->titleLabel().setFont(gfx::Font::system(kItemFontSize));
    if (item->image())
        button->setImage(item->image());
    else
        button->setTitle(item->title());
    button->setEnabled(item->isEnabled());
    // The button holds the item weakly, so it does not keep the item alive. Once the item is gone,
    // a tap does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addAction([weakItem](Button&) {
        if (auto strong = weakItem.lock())
            strong->press();
    });
    return button;
}

View* NavigationBar::backControl() const
{
    if (m_leftView)
        return m_leftView.get();
    return m_backButton.get();
}

void NavigationBar::showItem(NavigationItem* item, std::optional<std::string> backTitle, std::function<void()> back)
{
    // Only views still inside this bar are removed; a view moved elsewhere meanwhile is left where
    // it is.
    for (View* old : {static_cast<View*>(m_backButton.get()), m_leftView.get(), m_rightView.get(), m_titleView.get(),
                      static_cast<View*>(m_titleLabel.get())}) {
        if (old && old->superview() == this)
            old->removeFromSuperview();
    }
    m_backButton.reset();
    m_leftItem = item ? item->leftBarButtonItem() : nullptr;
    m_rightItem = item ? item->rightBarButtonItem() : nullptr;
    m_leftView = makeItemView(m_leftItem);
    m_rightView = makeItemView(m_rightItem);
    m_titleView = item ? item->titleView() : nullptr;
    m_titleLabel->setText(item ? item->title() : "");

    // A left item takes the back button's place entirely.
    if (backTitle && !m_leftView) {
        m_backButton = Button::create(ButtonType::System);
        m_backButton->setName(kBackButtonName);
        m_backButton->titleLabel().setFont(gfx::Font::system(kItemFontSize));
        // With an indicator picture, the title sits beside it. Without one, the arrow is text: "<
        // Title", or just "<" for an empty title.
        if (m_backIndicatorImage) {
            m_backButton->setImage(m_backIndicatorImage);
            m_backButton->setTitle(*backTitle);
        } else {
            m_backButton->setTitle(backTitle->empty() ? "<" : "< " + *backTitle);
        }
        // back is moved into the button's action, so it lives as long as that button.
        m_backButton->addAction([back = std::move(back)](Button&) {
            if (back)
                back();
        });
        addSubview(m_backButton);
    }
    for (const auto& view : {m_leftView, m_rightView, m_titleView})
        addSubview(view);
    // Exactly one of the title view and the title label is on the bar.
    if (!m_titleView)
        addSubview(m_titleLabel);
    restyle();
    setNeedsLayout();
    // Laid out at once, so the new views have frames before the next draw.
    layoutIfNeeded();
}

void NavigationBar::restyle()
{
    if (m_backButton)
        m_backButton->setTitleColor(m_tintColor);
    // Buttons that came from a custom view keep their own colours. m_leftItem is set whenever
    // m_leftView is, because makeItemView returns nullptr for a null item.
    if (auto* left = dynamic_cast<Button*>(m_leftView.get()); left && !m_leftItem->customView())
        left->setTitleColor(itemColor(m_leftItem, m_tintColor));
    if (auto* right = dynamic_cast<Button*>(m_rightView.get()); right && !m_rightItem->customView())
        right->setTitleColor(itemColor(m_rightItem, m_tintColor));
    m_titleLabel->setTextColor(m_titleTextColor);
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews()
{
    // The items' area is the 44 points below the 20-point status strip.
    gfx::Rect area{0, kStatusBarHeight, bounds().width(), kBarHeight};
    auto placeItem = [&area](View* view, bool left) -> double {
        if (!view)
            return 0;
        gfx::Size size = view->frame().size;
        // A button is sized to its content plus a margin on each side, and to the full bar height.
        // Other views keep their own size, capped at the bar height. The lambda returns the width
        // used from the edge, margin included.
        if (dynamic_cast<Button*>(view))
            size = {view->sizeThatFits({}).width + 2 * kItemMargin, area.height()};
        size.height = std::min(size.height, area.height());
        double x = left ? area.x() + kItemMargin : area.maxX() - kItemMargin - size.width;
        view->setFrame({x, area.y() + (area.height() - size.height) / 2, size.width, size.height});
        return kItemMargin + size.width;
    };
    // The left slot holds the left item's view or, failing that, the back button.
    double leftWidth = placeItem(m_leftView ? m_leftView.get() : m_backButton.get(), true);
    double rightWidth = placeItem(m_rightView.get(), false);
    // The title stays centred on the bar, so it gets the width both sides leave.
    double side = std::max(leftWidth, rightWidth) + kItemMargin;
    // Example: a bar 320 wide with left 8+60 and right 8+40 gives side 76 and a title 168 wide.
    // The width never goes below zero.
    double titleWidth = std::max(0.0, area.width() - 2 * side);
    if (m_titleView) {
        gfx::Size size = m_titleView->frame().size;
        size = {std::min(size.width, area.width() - 2 * kItemMargin), std::min(size.height, area.height())};
        // A title view keeps its own size, capped to the bar less its margins, and is centred on
        // the bar. The side items' widths are not considered.
        m_titleView->setFrame({area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height});
    } else {
        m_titleLabel->setFrame({area.midX() - titleWidth / 2, area.y(), titleWidth, area.height()});
    }
}

void NavigationBar::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    if (m_backgroundImage) {
        // A background image replaces both the fill and the hairline.
        canvas.drawImage(*m_backgroundImage, rect, gfx::ContentMode::ScaleToFill);
        return;
    }
    // Drawn opaque even when translucent, so a bar shows exactly the colour a
    // screen gives it; translucency only lets screens extend under the bar.
    canvas.fillRect(rect, m_barTintColor.value_or(kDefaultBarColor));
    // A half-point hairline runs along the bottom edge.
    canvas.fillRect({rect.x(), rect.maxY() - 0.5, rect.width(), 0.5}, kHairlineColor);
}

} // namespace ui
