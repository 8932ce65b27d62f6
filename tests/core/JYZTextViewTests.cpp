/*
 * Tests the placeholder label of JYZTextView. The fixture adds text views to a test window,
 * renders the window into a 375 × 667 canvas at scale 2, counts subviews tagged 999 and samples
 * drawn pixels. The tests cover the label's look while the view is empty, its alpha going to 0 and
 * back as text is typed, set or deleted, and each view's label acting on its own. They also check
 * that a new placeholder removes the label until the next drawing and that an empty one never
 * makes a label. The label appears only once the view is drawn, so tests call draw() before
 * reading placeHolderLabel().
 */
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "ControlsTestWindow.h"
#include "Core/JYZTextView.h"
#include "Graphics/Canvas.h"
#include "UI/Label.h"
#include "UI/WindowRenderer.h"

namespace {

class PlaceholderTextView : public ControlsTestWindow {
protected:
    // Each view is 300 × 120 at x 20. Using y 100 and 300 keeps two views apart (rows 100–220 and
    // 300–420).
    std::shared_ptr<JYZTextView> addTextView(const std::string& placeholder, double y = 100)
    {
        auto view = JYZTextView::create({20, y, 300, 120});
        view->setFont(gfx::Font::system(14));
        view->setPlaceholder(placeholder);
        window->addSubview(view);
        return view;
    }

    void draw() { ui::renderWindow(*window, canvas); }

    // Counts direct subviews tagged 999, the placeholder's tag. A count above one would mean a
    // drawing added a second label.
    static int placeholderLabels(ui::View& view)
    {
        int count = 0;
        for (const auto& subview : view.subviews())
            count += subview->tag() == 999;
        return count;
    }

    // Sampled pixels inside `rect` (window coordinates) that are neither clear nor white.
    int inkIn(const gfx::Rect& rect) const
    {
        int ink = 0;
        for (double y = rect.minY() + 0.5; y < rect.maxY(); y += 1)
            for (double x = rect.minX() + 0.5; x < rect.maxX(); x += 1) {
                gfx::Color pixel = canvas.pixelAt({x, y});
                ink += !pixel.isClear() && pixel != gfx::Color::white();
            }
        return ink;
    }

    gfx::Canvas canvas{{375, 667}, 2};
};

} // namespace

TEST_F(PlaceholderTextView, ShownInGreyWhileEmptyHiddenWhileTyped)
{
    auto view = addTextView("说点什么吧");
    draw();

    ui::Label* label = view->placeHolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "说点什么吧");
    // The label sits 8 points in from the view's top left corner.
    EXPECT_EQ(label->frame().origin, (gfx::Point{8, 8}));
    EXPECT_EQ(label->textColor(), gfx::Color::rgb(137, 137, 137));
    EXPECT_EQ(label->font(), gfx::Font::system(14));
    EXPECT_EQ(label->alpha(), 1);
    // The label must be the first subview.
    EXPECT_EQ(view->subviews().front().get(), label);
    // More than 20 inked samples shows the text was actually drawn, not merely that a label
    // exists.
    EXPECT_GT(inkIn(label->convertToWindow(label->bounds())), 20);

    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("好");
    // Alpha changes as the text is typed, before any drawing.
    EXPECT_EQ(label->alpha(), 0);
    draw();
    EXPECT_EQ(label->alpha(), 0);

    view->deleteBackward();
    EXPECT_EQ(label->alpha(), 1);
    // Deleting back to empty brings the same label back instead of adding another.
    EXPECT_EQ(placeholderLabels(*view), 1);
}

TEST_F(PlaceholderTextView, TypingInAnotherTextViewLeavesThisOneAlone)
{
    auto shown = addTextView("说点什么吧", 100);
    auto other = addTextView("备注", 300);
    draw();

    ASSERT_TRUE(other->becomeFirstResponder());
    other->insertText("a");

    EXPECT_EQ(shown->placeHolderLabel()->alpha(), 1);
    EXPECT_EQ(other->placeHolderLabel()->alpha(), 0);
}

TEST_F(PlaceholderTextView, NewPlaceholderReplacesTheLabelAtTheNextDrawing)
{
    auto view = addTextView("说点什么吧");
    draw();

    view->setPlaceholder("请输入反馈");
    // Setting a placeholder drops the old label at once; the new one is made only at the next
    // drawing.
    EXPECT_EQ(view->placeHolderLabel(), nullptr);
    EXPECT_EQ(placeholderLabels(*view), 0);

    draw();
    ASSERT_NE(view->placeHolderLabel(), nullptr);
    EXPECT_EQ(view->placeHolderLabel()->text(), "请输入反馈");
    EXPECT_EQ(placeholderLabels(*view), 1);
}

TEST_F(PlaceholderTextView, EmptyPlaceholderNeverMakesALabel)
{
    auto view = addTextView("");
    draw();
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("a");
    view->deleteBackward();
    draw();

    // An empty placeholder gives no label even after typing and deleting back to empty.
    EXPECT_EQ(view->placeHolderLabel(), nullptr);
    EXPECT_EQ(placeholderLabels(*view), 0);
}

// Text set by a screen takes the placeholder away at once, not at the next keystroke.
TEST_F(PlaceholderTextView, ProgrammaticTextUpdatesThePlaceholderAtOnce)
{
    auto view = addTextView("说点什么吧");
    draw();
    ui::Label* label = view->placeHolderLabel();
    ASSERT_NE(label, nullptr);

    view->setText("已有的备注");
    EXPECT_EQ(label->alpha(), 0);
    draw();
    EXPECT_EQ(label->alpha(), 0);

    view->setText("");
    EXPECT_EQ(label->alpha(), 1);
}
