#pragma once
#include <memory>
#include "Graphics/Color.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A small screen for the host's own tests, under a navigation bar titled
// "样例": a greeting ("你好，世界"), a name field ("nameField", placeholder
// "请输入姓名"), a "点我" button ("countButton") that counts its taps into
// "countLabel", and a "下一页" button that pushes a screen showing "第二页".
class SampleScreen : public ui::ViewController {
public:
    // The bar's colour and the "点我" button's.
    static constexpr gfx::Color kBarColor = gfx::Color::brown();

    static std::shared_ptr<SampleScreen> create();
    // The sample screen at the root of a navigation controller.
    static std::shared_ptr<ui::NavigationController> createInNavigation();

protected:
    SampleScreen() = default;
    void viewDidLoad() override;

private:
    void count(ui::Button& button);
    void next(ui::Button& button);

    std::shared_ptr<ui::Label> m_countLabel;
    long m_taps = 0;
};
