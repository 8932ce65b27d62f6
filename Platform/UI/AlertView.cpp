#include "UI/AlertView.h"

#include <utility>
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"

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

std::shared_ptr<Label> makeLabel(const std::string& text, gfx::Font font, gfx::Color color, double width)
{
    auto label = Label::create({0, 0, width, 0});
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreak::WordWrap);
    label->sizeToFit();
    label->setFrame({0, 0, width, label->frame().height()});
    return label;
}

std::shared_ptr<Button> makeButton(const AlertAction& action, double fontSize, size_t index,
                                   const std::function<void(size_t)>& pressed)
{
    auto button = Button::create(ButtonType::Custom);
    button->setTitle(action.title);
    button->setTitleColor(action.style == AlertActionStyle::Destructive ? kDestructiveColor : kDefaultColor);
    button->setTitleColor(gfx::Color::rgb(0, 0, 0, 0.2), ControlState::Highlighted);
    bool bold = action.style == AlertActionStyle::Cancel;
    button->titleLabel().setFont(bold ? gfx::Font::boldSystem(fontSize) : gfx::Font::system(fontSize));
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

} // namespace

std::shared_ptr<AlertView> AlertView::create(const AlertController& alert, std::function<void(size_t)> pressed)
{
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
    double y = kPadding + 4;
    double textWidth = kAlertWidth - 2 * kPadding;
    for (const auto& [text, font] : {std::pair{alert.alertTitle(), gfx::Font::boldSystem(17)},
                                     std::pair{alert.message(), gfx::Font::system(13)}}) {
        if (!text || text->empty())
            continue;
        auto label = makeLabel(*text, font, gfx::Color::black(), textWidth);
        label->setFrame({kPadding, y, textWidth, label->frame().height()});
        box->addSubview(label);
        y += label->frame().height() + 4;
    }
    y += kPadding;
    const auto& actions = alert.actions();
    // Two buttons sit side by side; any other number stack up.
    bool sideBySide = actions.size() == 2;
    for (size_t index = 0; index < actions.size(); ++index) {
        auto button = makeButton(actions[index], 17, index, pressed);
        if (sideBySide) {
            double half = kAlertWidth / 2;
            button->setFrame({half * static_cast<double>(index), y, half, kAlertButtonHeight});
            if (index == 1)
                box->addSubview(separator({half, y, 0.5, kAlertButtonHeight}));
        } else {
            button->setFrame({0, y, kAlertWidth, kAlertButtonHeight});
        }
        box->addSubview(separator({0, button->frame().y(), kAlertWidth, 0.5}));
        box->addSubview(button);
        if (!sideBySide || index == 1)
            y += kAlertButtonHeight;
    }
    gfx::Rect area = bounds();
    box->setFrame({area.midX() - kAlertWidth / 2, area.midY() - y / 2, kAlertWidth, y});
    addSubview(box);
}

void AlertView::buildSheet(const AlertController& alert, const std::function<void(size_t)>& pressed)
{
    gfx::Rect area = bounds();
    double width = area.width() - 2 * kMargin;
    auto group = View::create();
    group->setBackgroundColor(kBoxColor);
    group->setCornerRadius(kCornerRadius);
    group->setClipsToBounds(true);
    double y = 0;
    bool hasText = false;
    for (const auto& [text, font] : {std::pair{alert.alertTitle(), gfx::Font::boldSystem(13)},
                                     std::pair{alert.message(), gfx::Font::system(13)}}) {
        if (!text || text->empty())
            continue;
        y += hasText ? 4 : kPadding;
        auto label = makeLabel(*text, font, kSheetTextColor, width - 2 * kPadding);
        label->setFrame({kPadding, y, width - 2 * kPadding, label->frame().height()});
        group->addSubview(label);
        y += label->frame().height();
        hasText = true;
    }
    if (hasText)
        y += kPadding;

    std::shared_ptr<Button> cancel;
    const auto& actions = alert.actions();
    for (size_t index = 0; index < actions.size(); ++index) {
        auto button = makeButton(actions[index], 20, index, pressed);
        if (actions[index].style == AlertActionStyle::Cancel && !cancel) {
            cancel = button;
            continue;
        }
        if (y > 0)
            group->addSubview(separator({0, y, width, 0.5}));
        button->setFrame({0, y, width, kSheetButtonHeight});
        group->addSubview(button);
        y += kSheetButtonHeight;
    }
    double bottom = area.maxY() - kMargin;
    if (cancel) {
        auto cancelBox = View::create({kMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight});
        cancelBox->setBackgroundColor(gfx::Color::white());
        cancelBox->setCornerRadius(kCornerRadius);
        cancelBox->setClipsToBounds(true);
        cancel->setFrame({0, 0, width, kSheetButtonHeight});
        cancelBox->addSubview(cancel);
        addSubview(cancelBox);
        bottom -= kSheetButtonHeight + kMargin;
    }
    group->setFrame({kMargin, bottom - y, width, y});
    if (y > 0)
        addSubview(group);
}

} // namespace ui
