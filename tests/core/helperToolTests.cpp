#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "ControlsTestWindow.h"
#include "Core/helperTool.h"
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"
#include "UI/Label.h"
#include "UI/ViewController.h"
#include "UI/WindowRenderer.h"

namespace {

class Toast : public ControlsTestWindow {
protected:
    void SetUp() override
    {
        ControlsTestWindow::SetUp();
        window->setRootViewController(ui::ViewController::create());
    }

    // The toast boxes are the window's subviews above the root screen's view.
    size_t toastCount() const { return window->subviews().size() - 1; }
    ui::View& topToast() const { return *window->subviews().back(); }

    static gfx::Size measuredAt17(const std::string& text)
    {
        gfx::TextStyle style{gfx::Font::system(17), gfx::TextAlignment::Left, gfx::LineBreak::WordWrap, 0};
        return gfx::measure(text, style, ui::Screen::main().bounds().width() - 38, 1000).size;
    }
};

} // namespace

TEST_F(Toast, BoxSitsAHundredPointsAboveTheBottomCentredAndGoesAfterOneAndAHalfSeconds)
{
    helperTool::showMessage("没有更多了");

    ASSERT_EQ(toastCount(), 1u);
    ui::View& box = topToast();
    gfx::Size text = measuredAt17("没有更多了");
    EXPECT_EQ(box.frame().y(), 567);
    EXPECT_EQ(box.frame().width(), text.width + 20);
    EXPECT_EQ(box.frame().height(), text.height + 10);
    EXPECT_DOUBLE_EQ(box.frame().midX(), 375.0 / 2);
    EXPECT_EQ(box.backgroundColor(), gfx::Color::black());
    EXPECT_EQ(box.cornerRadius(), 5);
    EXPECT_TRUE(box.clipsToBounds());

    ASSERT_EQ(box.subviews().size(), 1u);
    auto* label = dynamic_cast<ui::Label*>(box.subviews()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "没有更多了");
    EXPECT_EQ(label->frame(), (gfx::Rect{10, 5, text.width, text.height}));
    EXPECT_EQ(label->font(), gfx::Font::boldSystem(15));
    EXPECT_EQ(label->textColor(), gfx::Color::white());
    EXPECT_EQ(label->textAlignment(), gfx::TextAlignment::Center);

    clock->advance(1.49);
    EXPECT_EQ(toastCount(), 1u);
    clock->advance(0.01);
    EXPECT_EQ(toastCount(), 0u);
}

// The fade is gradual: the box is drawn when shown and half faded half-way.
TEST_F(Toast, BoxIsVisibleWhileItFades)
{
    helperTool::showMessage("已收藏");
    std::shared_ptr<ui::View> box = window->subviews().back();
    gfx::Canvas canvas{{375, 667}, 2};
    ui::renderWindow(*window, canvas);
    EXPECT_EQ(canvas.pixelAt({box->frame().x() + 2, box->frame().midY()}), gfx::Color::black());

    clock->advance(0.75);
    EXPECT_NEAR(box->alpha(), 0.5, 0.05);
    clock->advance(0.7);
    EXPECT_GT(box->alpha(), 0);
    EXPECT_LT(box->alpha(), 0.1);
}

TEST_F(Toast, LongTextMakesATallBoxButALabelOfOneTruncatedLine)
{
    const std::string text(300, 'm');
    helperTool::showMessage(text);

    ui::View& box = topToast();
    gfx::Size measured = measuredAt17(text);
    EXPECT_GT(measured.height, measuredAt17("m").height * 2);
    EXPECT_EQ(box.frame().height(), measured.height + 10);
    EXPECT_LE(box.frame().width(), 375 - 38 + 20);

    auto& label = dynamic_cast<ui::Label&>(*box.subviews()[0]);
    EXPECT_EQ(label.numberOfLines(), 1);
    gfx::TextMetrics shown = gfx::measure(label.text(), label.textStyle(), label.frame().width(), label.frame().height());
    EXPECT_EQ(shown.lineCount, 1);
    EXPECT_TRUE(shown.truncated);
}

TEST_F(Toast, TwoToastsLieTogetherAndFadeIndependently)
{
    helperTool::showMessage("已收藏");
    std::weak_ptr<ui::View> first = window->subviews().back();
    clock->advance(1.0);
    helperTool::showMessage("已取消");
    std::weak_ptr<ui::View> second = window->subviews().back();
    ASSERT_EQ(toastCount(), 2u);
    EXPECT_EQ(first.lock()->frame().y(), second.lock()->frame().y());

    // A new root under the toasts leaves them where they are.
    window->setRootViewController(ui::ViewController::create());
    EXPECT_EQ(toastCount(), 2u);

    clock->advance(0.5);
    EXPECT_TRUE(first.expired());
    ASSERT_FALSE(second.expired());
    EXPECT_GT(second.lock()->alpha(), 0.5);
    clock->advance(1.0);
    EXPECT_TRUE(second.expired());
}

TEST_F(Toast, EmptyTextMakesABoxTwentyPointsWide)
{
    helperTool::showMessage("");
    EXPECT_EQ(topToast().frame().size, (gfx::Size{20, 10}));
}

// With no key window the toast goes nowhere: not into a window that is not
// key, and not into the next key window either.
TEST_F(Toast, WithoutAKeyWindowNothingIsShown)
{
    auto spare = ui::Window::create();
    spare->setRootViewController(ui::ViewController::create());
    window.reset();
    ASSERT_EQ(ui::Window::keyWindow(), nullptr);
    helperTool::showMessage("没有更多了");
    EXPECT_EQ(spare->subviews().size(), 1u);

    window = spare;
    window->makeKeyAndVisible();
    clock->advance(0.1);
    EXPECT_EQ(toastCount(), 0u);
}
