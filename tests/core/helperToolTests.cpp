#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "ControlsTestWindow.h"
#include "Core/HouseLook.h"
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

// A toast over a card's text stays readable: for its first second the box is
// opaque black under white text, whatever the screen shows beneath; only its
// last half second fades.
TEST_F(Toast, BoxStaysOpaqueOverContentForASecondThenFades)
{
    auto card = ui::Label::create({0, 540, 375, 80});
    card->setText(std::string(40, 'W'));
    card->setFont(gfx::Font::boldSystem(30));
    card->setTextColor(HouseColors::themeRed);
    card->setBackgroundColor(gfx::Color::rgb(200, 220, 255));
    window->rootViewController()->view()->addSubview(card);
    helperTool::showMessage("备注成功");
    std::shared_ptr<ui::View> box = window->subviews().back();
    const auto& label = dynamic_cast<const ui::Label&>(*box->subviews()[0]);

    clock->advance(0.95);
    EXPECT_EQ(box->alpha(), 1);
    gfx::Canvas canvas{{375, 667}, 2};
    ui::renderWindow(*window, canvas);
    // Inside the rounded corners, whose edge pixels blend with what lies beneath.
    const gfx::Rect inBox = box->frame().insetBy(box->cornerRadius(), box->cornerRadius());
    long black = 0;
    long white = 0;
    long other = 0;
    for (double y = inBox.minY(); y < inBox.maxY(); y += 0.5) {
        for (double x = inBox.minX(); x < inBox.maxX(); x += 0.5) {
            const gfx::Color pixel = canvas.pixelAt({x, y});
            if (pixel == gfx::Color::black())
                ++black;
            else if (pixel == gfx::Color::white())
                ++white;
            else if (pixel.r != pixel.g || pixel.g != pixel.b)
                ++other;
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0) << "the text is drawn in white";
    EXPECT_EQ(other, 0) << "nothing of the card shows through";
    EXPECT_EQ(label.textColor(), gfx::Color::white());

    clock->advance(0.3);
    EXPECT_GT(box->alpha(), 0.2);
    EXPECT_LT(box->alpha(), 0.8);
    clock->advance(0.25);
    EXPECT_EQ(toastCount(), 0u);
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

// Two toasts never lie on top of each other: a new one takes the place of
// the one still showing, fading or not, and lives its own full time.
TEST_F(Toast, ANewToastTakesThePlaceOfTheOneShowing)
{
    helperTool::showMessage("已收藏");
    std::weak_ptr<ui::View> first = window->subviews().back();
    clock->advance(1.2);
    ASSERT_LT(first.lock()->alpha(), 1);
    helperTool::showMessage("已取消");
    ASSERT_EQ(toastCount(), 1u);
    std::weak_ptr<ui::View> second = window->subviews().back();
    EXPECT_EQ(dynamic_cast<ui::Label&>(*second.lock()->subviews()[0]).text(), "已取消");
    EXPECT_EQ(second.lock()->alpha(), 1);

    // A new root under the toast leaves it where it is.
    window->setRootViewController(ui::ViewController::create());
    EXPECT_EQ(toastCount(), 1u);

    clock->advance(0.9);
    ASSERT_FALSE(second.expired());
    EXPECT_EQ(second.lock()->alpha(), 1) << "the first toast's fade does not reach the second";
    clock->advance(0.6);
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(toastCount(), 0u);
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
