/*
 * Builds the view an AlertController shows: a full-screen dimmed view holding either a centred box
 * with title, message and buttons, or a sheet of stacked buttons above a separate cancel button.
 * textArea stacks the non-empty texts in a scroll view whose height is capped so the buttons stay
 * on screen. makeButton wires each button's tap to the `pressed` callback with that button's index
 * into the alert's actions. All layout is computed once, from the main screen's bounds, when the
 * view is created.
 */
#include "UI/AlertView.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include "Foundation/Value.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"

namespace ui {

namespace {

constexpr gfx::Color kDimColor = gfx::Color::rgb(0, 0, 0, 0.4);
constexpr gfx::Color kBoxColor = gfx::Color::rgb(248, 248, 248);
constexpr gfx::Color kSeparatorColor = gfx::Color::rgb(219, 219, 223);
constexpr gfx::Color kDefaultColor = gfx::Color::rgb(0, 122, 255);
constexpr gfx::Color kDestructiveColor = gfx::Color::rgb(255, 59, 48);
constexpr gfx::Color kSheetTextColor = gfx::Color::rgb(143, 143, 143);
constexpr double kAlertWidth = 270;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetButtonHeight = 57;
constexpr double kMargin = 8;
constexpr double kPadding = 16;
constexpr double kCornerRadius = 13;
// Screen an alert's box leaves free above and below it, however long its text.
constexpr double kScreenMargin = 20;

// At most AlertView::kLongestText characters, never cut inside one; the
// rest of a text of megabytes is never looked at.
std::string shownText(const std::string& text)
{
    std::string shown = fnd::prefixOfLength(text, AlertView::kLongestText);
    // The ellipsis is added only when the prefix is shorter than the text: a 2500-character
    // message shows its first 2000 characters, then "…".
    return shown.size() == text.size() ? shown : shown + "\u2026";
}

std::shared_ptr<Label> makeLabel(const std::string& text, gfx::Font font, gfx::Color color, double width)
{
    auto label = Label::create({0, 0, width, 0});
    label->setText(shownText(text));
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreak::WordWrap);
    label->sizeToFit();
    // sizeToFit gives the wrapped height; the frame then goes back to the full width so centred
    // lines centre across the box.
    label->setFrame({0, 0, width, label->frame().height()});
    return label;
}

std::shared_ptr<Button> makeButton(const AlertAction& action, double fontSize, size_t index,
                                   const std::function<void(size_t)>& pressed)
{
    auto button = Button::create(ButtonType::Custom);
    button->setTitle(action.title);
    button->setTitleColor(action.style == AlertActionStyle::Destructive ? kDestructiveColor : kDefaultColor);
    // The highlighted title colour is the same dim black for every style.
    button->setTitleColor(gfx::Color::rgb(0, 0, 0, 0.2), ControlState::Highlighted);
    // Cancel buttons are bold, Destructive ones red, and all others use the default colour.
    bool bold = action.style == AlertActionStyle::Cancel;
    button->titleLabel().setFont(bold ? gfx::Font::boldSystem(fontSize) : gfx::Font::system(fontSize));
    // pressed and index are copied into the button's closure, so it outlives this call. index is
    // the position in alert.actions(), as pressAction expects.
    button->addAction([pressed, index](Button&) {
        if (pressed)
            pressed(index);
    });
    return button;
}

std::shared_ptr<View> separator(const gfx::Rect& frame)
{
    auto line = View::create(frame);
    line->setBackgroundColor(kSeparatorColor);
    return line;
}

struct AlertText {
    // A reference: each entry lives only as long as the initializer list passed to textArea.
    const std::optional<std::string>& text;
    gfx::Font font;
};

// Room around the texts of a box: above the first, between two, below the
// last, and the whole height when there is no text.
struct TextSpacing {
    double top;
    double between;
    double bottom;
    double withoutText;
};

// The title and message stacked in a scroll view `width` wide, as tall as
// they are up to `maxHeight`; past that they scroll inside it, so a server's
// long message never pushes the buttons below it off the screen.
std::shared_ptr<ScrollView> textArea(std::initializer_list<AlertText> texts, gfx::Color color, double width,
                                     TextSpacing spacing, double maxHeight)
{
    auto area = ScrollView::create();
    area->setBounces(false);
    double textWidth = width - 2 * kPadding;
    double y = spacing.top;
    bool hasText = false;
    for (const AlertText& entry : texts) {
        // Missing and empty texts take no room and add no between-spacing.
        if (!entry.text || entry.text->empty())
            continue;
        if (hasText)
            y += spacing.between;
        auto label = makeLabel(*entry.text, entry.font, color, textWidth);
        label->setFrame({kPadding, y, textWidth, label->frame().height()});
        area->addSubview(label);
        y += label->frame().height();
        hasText = true;
    }
    // With the alert spacing {20, 4, 20, 36}, a 22-high title and a 16-high message give
    // 20+22+4+16+20 = 82; no text at all gives 36.
    double height = hasText ? y + spacing.bottom : spacing.withoutText;
    area->setContentSize({width, height});
    // The frame is the content height cut to maxHeight, never below 0: content 82 with maxHeight
    // 60 makes the area 60 tall, and it scrolls.
    area->setFrame({0, 0, width, std::clamp(maxHeight, 0.0, height)});
    return area;
}

} // namespace

std::shared_ptr<AlertView> AlertView::create(const AlertController& alert, std::function<void(size_t)> pressed)
{
    // Sized to the whole main screen so the dim covers all of it.
    auto view = std::shared_ptr<AlertView>(new AlertView(Screen::main().bounds()));
    if (alert.preferredStyle() == AlertStyle::Alert)
        view->buildAlert(alert, pressed);
    else
        view->buildSheet(alert, pressed);
    return view;
}

AlertView::AlertView(const gfx::Rect& frame) : View(frame)
{
    setBackgroundColor(kDimColor);
}

void AlertView::buildAlert(const AlertController& alert, const std::function<void(size_t)>& pressed)
{
    auto box = View::create();
    box->setBackgroundColor(kBoxColor);
    box->setCornerRadius(kCornerRadius);
    box->setClipsToBounds(true);
    const auto& actions = alert.actions();
    // Two buttons sit side by side; any other number stack up.
    bool sideBySide = actions.size() == 2;
    // Two buttons share one row; 0, 1 or 3 buttons take a row each.
    double buttonsHeight = kAlertButtonHeight * static_cast<double>(sideBySide ? 1 : actions.size());
    gfx::Rect area = bounds();
    // maxHeight leaves kScreenMargin above and below and room for the buttons: a 568-high screen
    // with three buttons gives 568 - 40 - 132 = 396.
    auto texts = textArea({{alert.alertTitle(), gfx::Font::boldSystem(17)}, {alert.message(), gfx::Font::system(13)}},
                          gfx::Color::black(), kAlertWidth, {kPadding + 4, 4, 4 + kPadding, 2 * kPadding + 4},
                          area.height() - 2 * kScreenMargin - buttonsHeight);
    box->addSubview(texts);
    double y = texts->frame().height();
    for (size_t index = 0; index < actions.size(); ++index) {
        auto button = makeButton(actions[index], 17, index, pressed);
        // Side by side, button 0 sits at x 0 and button 1 at x 135, with a vertical hairline
        // between them; y advances only after the second.
        if (sideBySide) {
            double half = kAlertWidth / 2;
            button->setFrame({half * static_cast<double>(index), y, half, kAlertButtonHeight});
            if (index == 1)
                box->addSubview(separator({half, y, 0.5, kAlertButtonHeight}));
        } else {
            button->setFrame({0, y, kAlertWidth, kAlertButtonHeight});
        }
        // Each button gets a hairline along its top, separating it from the text or the button
        // above.
        box->addSubview(separator({0, button->frame().y(), kAlertWidth, 0.5}));
        box->addSubview(button);
        if (!sideBySide || index == 1)
            y += kAlertButtonHeight;
    }
    // Centred on the screen, as tall as the texts plus the button rows.
    box->setFrame({area.midX() - kAlertWidth / 2, area.midY() - y / 2, kAlertWidth, y});
    addSubview(box);
}

void AlertView::buildSheet(const AlertController& alert, const std::function<void(size_t)>& pressed)
{
    gfx::Rect area = bounds();
    double width = area.width() - 2 * kMargin;
    const auto& actions = alert.actions();
    auto cancelAt = std::find_if(actions.begin(), actions.end(),
                                 [](const AlertAction& action) { return action.style == AlertActionStyle::Cancel; });
    bool hasCancel = cancelAt != actions.end();
    // The main group ends here: above the cancel box and its gap when there is a cancel button,
    // otherwise kMargin above the screen bottom.
    double bottom = area.maxY() - kMargin - (hasCancel ? kSheetButtonHeight + kMargin : 0);
    // Only non-cancel buttons count: 3 actions with one Cancel give 2 × 57 = 114. Of several
    // Cancel-style actions, only the first is set apart.
    double buttonsHeight = kSheetButtonHeight * static_cast<double>(actions.size() - (hasCancel ? 1 : 0));

    auto group = View::create();
    group->setBackgroundColor(kBoxColor);
    group->setCornerRadius(kCornerRadius);
    group->setClipsToBounds(true);
    auto texts = textArea({{alert.alertTitle(), gfx::Font::boldSystem(13)}, {alert.message(), gfx::Font::system(13)}},
                          kSheetTextColor, width, {kPadding, 4, kPadding, 0},
                          bottom - area.minY() - kScreenMargin - buttonsHeight);
    group->addSubview(texts);
    double y = texts->frame().height();
    for (size_t index = 0; index < actions.size(); ++index) {
        // The cancel action is skipped here and drawn in its own box; its index remains its
        // position in actions.
        if (actions.begin() + static_cast<long>(index) == cancelAt)
            continue;
        auto button = makeButton(actions[index], 20, index, pressed);
        // No separator sits above the first row when there is no text.
        if (y > 0)
            group->addSubview(separator({0, y, width, 0.5}));
        button->setFrame({0, y, width, kSheetButtonHeight});
        group->addSubview(button);
        y += kSheetButtonHeight;
    }
    if (hasCancel) {
        // The cancel box sits kMargin above the screen bottom and is white rather than the box
        // colour.
        auto cancelBox = View::create({kMargin, area.maxY() - kMargin - kSheetButtonHeight, width, kSheetButtonHeight});
        cancelBox->setBackgroundColor(gfx::Color::white());
        cancelBox->setCornerRadius(kCornerRadius);
        cancelBox->setClipsToBounds(true);
        auto cancel = makeButton(*cancelAt, 20, static_cast<size_t>(cancelAt - actions.begin()), pressed);
        cancel->setFrame({0, 0, width, kSheetButtonHeight});
        cancelBox->addSubview(cancel);
        addSubview(cancelBox);
    }
    // The group grows upward from bottom by its content height y.
    group->setFrame({kMargin, bottom - y, width, y});
    // A sheet with neither text nor non-cancel buttons adds no group.
    if (y > 0)
        addSubview(group);
}

} // namespace ui
