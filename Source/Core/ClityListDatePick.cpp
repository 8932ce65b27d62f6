#include "Core/ClityListDatePick.h"

#include "Core/CustomLabel.h"
#include "Foundation/Memory.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"

namespace {

constexpr double kWheelHeight = 220;
constexpr double kBarHeight = 40;
constexpr gfx::Color kBarTitleColor = gfx::Color::rgb(255, 160, 48);

std::shared_ptr<ui::Button> makeBarButton(const std::string& title, const gfx::Rect& frame, double fontSize)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(kBarTitleColor);
    button->titleLabel().setFont(gfx::Font::system(fontSize));
    return button;
}

} // namespace

std::shared_ptr<ClityListDatePick> ClityListDatePick::create(const gfx::Rect& frame)
{
    auto overlay = std::shared_ptr<ClityListDatePick>(new ClityListDatePick(frame));
    overlay->addSubview(overlay->pickView());
    overlay->addSubview(overlay->bgView());
    return overlay;
}

ClityListDatePick::ClityListDatePick(const gfx::Rect& frame) : ui::View(frame)
{
    setBackgroundColor(gfx::Color::white(0.5));
}

void ClityListDatePick::setDataArr(std::vector<std::string> dataArr)
{
    m_dataArr = std::move(dataArr);
    string1 = m_dataArr.empty() ? std::string() : m_dataArr.front();
    pickView()->reloadAllComponents();
    if (!m_dataArr.empty())
        pickView()->selectRow(0, 0);
}

std::shared_ptr<ui::PickerView> ClityListDatePick::pickView()
{
    if (!m_pickView) {
        gfx::Rect screen = ui::Screen::main().bounds();
        m_pickView = ui::PickerView::create({0, screen.height() - kWheelHeight, screen.width(), kWheelHeight});
        m_pickView->setBackgroundColor(gfx::Color::white());
        m_pickView->setDataSource(fnd::weakRef(this));
        m_pickView->setDelegate(fnd::weakRef(this));
    }
    return m_pickView;
}

std::shared_ptr<ui::View> ClityListDatePick::bgView()
{
    if (!m_bgView) {
        gfx::Rect screen = ui::Screen::main().bounds();
        m_bgView = ui::View::create({0, screen.height() - kWheelHeight - kBarHeight, screen.width(), kBarHeight});
        m_bgView->setBackgroundColor(gfx::Color::rgb(239, 239, 239));
        m_bgView->setCornerRadius(1);
        m_bgView->setClipsToBounds(true);
        m_bgView->addSubview(cancel());
        m_bgView->addSubview(determine());

        auto title = CustomLabel::create({screen.width() / 2 - 50, 0, 100, kBarHeight});
        title->setText("选择城市");
        title->setTextColorWithR(255, 160, 48, 1);
        title->setFont(gfx::Font::system(14));
        title->setTextAlignment(gfx::TextAlignment::Center);
        m_bgView->addSubview(title);
    }
    return m_bgView;
}

std::shared_ptr<ui::Button> ClityListDatePick::cancel()
{
    if (!m_cancel) {
        m_cancel = makeBarButton("取消", {20, 0, 50, kBarHeight}, 14);
        m_cancel->addTarget(fnd::weakRef(this), &ClityListDatePick::cancelBtn);
    }
    return m_cancel;
}

std::shared_ptr<ui::Button> ClityListDatePick::determine()
{
    if (!m_determine) {
        double width = ui::Screen::main().bounds().width();
        m_determine = makeBarButton("确定", {width - 70, 0, 50, kBarHeight}, 15);
        m_determine->addTarget(fnd::weakRef(this), &ClityListDatePick::determineBtn);
    }
    return m_determine;
}

void ClityListDatePick::cancelBtn(ui::Button&)
{
    removeFromSuperview();
}

void ClityListDatePick::determineBtn(ui::Button&)
{
    // The block may drop the caller's last reference to the overlay.
    auto protect = fnd::strongRef(this);
    if (m_block && !m_dataArr.empty()) {
        Block block = m_block;
        block(string1);
    }
    removeFromSuperview();
}

long ClityListDatePick::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 1;
}

long ClityListDatePick::numberOfRowsInComponent(ui::PickerView&, long)
{
    return static_cast<long>(m_dataArr.size());
}

std::string ClityListDatePick::titleForRow(ui::PickerView&, long row, long)
{
    return row >= 0 && row < static_cast<long>(m_dataArr.size()) ? m_dataArr[row] : std::string();
}

void ClityListDatePick::didSelectRow(ui::PickerView&, long row, long)
{
    if (row >= 0 && row < static_cast<long>(m_dataArr.size()))
        string1 = m_dataArr[row];
}
