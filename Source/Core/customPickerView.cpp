#include "Core/customPickerView.h"

#include "Foundation/Memory.h"
#include "UI/Button.h"
#include "UI/Screen.h"

namespace {

constexpr double kWheelHeight = 220;
constexpr double kBarHeight = 40;

std::shared_ptr<ui::Button> makeBarButton(const std::string& title, const gfx::Rect& frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::black());
    return button;
}

} // namespace

std::shared_ptr<customPickerView> customPickerView::create(const gfx::Rect& frame)
{
    auto overlay = std::shared_ptr<customPickerView>(new customPickerView(frame));
    overlay->addSubview(overlay->pickView());
    overlay->addSubview(overlay->bgView());
    return overlay;
}

std::shared_ptr<ui::PickerView> customPickerView::pickView()
{
    if (!m_pickView) {
        gfx::Rect screen = ui::Screen::main().bounds();
        m_pickView = ui::PickerView::create({0, screen.height() - kWheelHeight, screen.width(), kWheelHeight});
        m_pickView->setBackgroundColor(gfx::Color::groupTableViewBackground());
        m_pickView->setDataSource(fnd::weakRef(this));
        m_pickView->setDelegate(fnd::weakRef(this));
    }
    return m_pickView;
}

std::shared_ptr<ui::View> customPickerView::bgView()
{
    if (!m_bgView) {
        gfx::Rect screen = ui::Screen::main().bounds();
        m_bgView = ui::View::create({0, screen.height() - kWheelHeight - kBarHeight, screen.width(), kBarHeight});
        m_bgView->setBackgroundColor(gfx::Color::lightGray());
        m_bgView->addSubview(cancel());
        m_bgView->addSubview(determine());
    }
    return m_bgView;
}

std::shared_ptr<ui::Button> customPickerView::cancel()
{
    if (!m_cancel) {
        m_cancel = makeBarButton("取消", {10, 0, 50, kBarHeight});
        m_cancel->addTarget(fnd::weakRef(this), &customPickerView::cancelBtn);
    }
    return m_cancel;
}

std::shared_ptr<ui::Button> customPickerView::determine()
{
    if (!m_determine) {
        double width = ui::Screen::main().bounds().width();
        m_determine = makeBarButton("确定", {width - 50, 0, 50, kBarHeight});
        m_determine->addTarget(fnd::weakRef(this), &customPickerView::determineBtn);
    }
    return m_determine;
}

void customPickerView::setArray(std::vector<std::string> array)
{
    m_array = std::move(array);
    pickView()->reloadAllComponents();
}

void customPickerView::cancelBtn(ui::Button&)
{
    removeFromSuperview();
}

void customPickerView::determineBtn(ui::Button&)
{
    auto protect = fnd::strongRef(this);
    if (m_block) {
        Block block = m_block;
        block(string1);
    }
    removeFromSuperview();
}

long customPickerView::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 2;
}

long customPickerView::numberOfRowsInComponent(ui::PickerView&, long)
{
    return static_cast<long>(m_array.size());
}

std::string customPickerView::titleForRow(ui::PickerView&, long row, long)
{
    return row >= 0 && row < static_cast<long>(m_array.size()) ? m_array[row] : std::string();
}
