/*
 * Builds the address or feedback editor and decides, on "确认", what to do with the text. The mode
 * depends only on whether `address` is set, read through `isFeedback` in both `viewDidLoad` and
 * `complete`. Address mode prefills the text view with the given address in the justified
 * paragraph style. Feedback mode adds two choice buttons whose images behave as a radio pair; a
 * tap sets `number`. `complete` either hands the text to `block` and closes, or passes text,
 * `number` and a gated request completion to `pjblock`.
 */
#include "Meetings/changeAddressVC.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/JYZTextView.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Graphics/Image.h"
#include "UI/NavigationController.h"

namespace {

constexpr gfx::Color kEditorGrey = HouseColors::lightLine;
constexpr gfx::Color kInitialTextColor = gfx::Color::rgb(76, 75, 71);
// The address's lines: 25 points high (the multiple's height capped), the
// first indented, every full line justified.
constexpr gfx::ParagraphStyle kAddressParagraph {.firstLineHeadIndent = 20,
                                                 .justified = true,
                                                 .lineHeightMultiple = 20,
                                                 .minimumLineHeight = 15,
                                                 .maximumLineHeight = 25};
// Image names for the chosen choice and the other one.
constexpr const char* kChosen = "评价-跟进";
constexpr const char* kNotChosen = "评价-默认";

// A thin separator in the line colour.
std::shared_ptr<ui::View> line(const gfx::Rect& frame)
{
    auto view = ui::View::create(frame);
    view->setBackgroundColor(HouseColors::line);
    return view;
}

} // namespace

std::shared_ptr<changeAddressVC> changeAddressVC::create()
{
    return std::shared_ptr<changeAddressVC>(new changeAddressVC());
}

void changeAddressVC::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(isFeedback() ? "反馈" : "具体地址");
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::create("确认", [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->complete();
    }));
    view()->setBackgroundColor(kEditorGrey);
    const double width = screenWidth();

    entry.build(*view(), fnd::weakRef(this));
    entry.textView->setFont(gfx::Font::system(14));

    // `number` is reset on every load. Feedback mode starts at `kKeepsFollowing`, matching `c1`
    // being drawn chosen.
    number = 1;
    if (isFeedback()) {
        entry.textView->setPlaceholder("我对你的项目感兴趣");
        number = kKeepsFollowing;
        buildChoicePanel(width);
    } else {
        entry.textView->setTextColor(kInitialTextColor);
        entry.textView->setParagraphStyle(kAddressParagraph);
        // This branch runs only when `address` holds a value, so dereferencing it is valid.
        entry.textView->setText(*address);
    }
    entry.showCount();
}

void changeAddressVC::buildChoicePanel(double width)
{
    auto panel = ui::View::create({0, 160, width, 80});
    panel->setBackgroundColor(gfx::Color::white());
    // The lambda captures `panel` and `this` by reference, which is valid because it is called
    // only inside this function. Each label sits 15 points right of its 20-point button and 3
    // points lower to line up with the image.
    auto choice = [&](double y, const char* image, const char* text) {
        auto button = CustomButton::create(ui::ButtonType::Custom, {32, y, 20, 20});
        button->setImage(gfx::imageNamed(image));
        button->setName(text);
        // Both buttons call `choosetop`, which tells them apart by identity.
        button->addTarget(fnd::weakRef(this), &changeAddressVC::choosetop);
        panel->addSubview(button);
        auto label = CustomLabel::create({32 + 20 + 15, y + 3, 60, 14});
        label->setText(text);
        label->setTextColor(HouseColors::text);
        label->setTextFont(14);
        panel->addSubview(label);
        return button;
    };
    c1 = choice(10, kChosen, "保持跟进");
    // The separator at y 40 divides the 80-point panel between the rows at 10 and 50.
    panel->addSubview(line({0, 40, width, 1}));
    c2 = choice(50, kNotChosen, "不跟进");
    view()->addSubview(panel);
}

void changeAddressVC::textViewDidChange(ui::TextView&)
{
    entry.textViewDidChange();
}

void changeAddressVC::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
}

void changeAddressVC::choosetop(CustomButton& sender)
{
    // Any sender other than `c1` counts as "不跟进". Tapping the chosen button again redraws the same
    // state.
    const bool keeps = &sender == c1.get();
    c1->setImage(gfx::imageNamed(keeps ? kChosen : kNotChosen));
    c2->setImage(gfx::imageNamed(keeps ? kNotChosen : kChosen));
    number = keeps ? kKeepsFollowing : kStopsFollowing;
}

void changeAddressVC::complete()
{
    const std::string text = entry.textView->text();
    if (!isFeedback()) {
        // Empty text hands nothing back, so the caller keeps its old address, yet the editor still
        // closes.
        if (!text.empty())
            if (auto handBack = block)
                handBack(text);
        close();
        return;
    }
    // With no `pjblock` there is nowhere to send, so the editor closes without sending.
    if (!pjblock) {
        close();
        return;
    }
    if (!m_sending.isOpen())
        return;
    // The completion passed to `pjblock` holds the gate, so taps are ignored while that request is
    // pending. Only its success shows "反馈成功" and closes.
    pjblock(text, number, ScreenRequest(*this).holding(m_sending).onSuccess([this](const fnd::Value&) {
        helperTool::showMessage("反馈成功");
        close();
    }));
}

// Outside a navigation controller, closing does nothing.
void changeAddressVC::close()
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}
