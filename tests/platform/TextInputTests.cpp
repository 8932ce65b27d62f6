/*
 * Drives text fields and text views through a key window the way a user would, with taps, typing,
 * paste, backspace and the clear button, and checks what reaches delegates and the default
 * notification center. Each fixture test puts inputs into one 375 by 667 window with add, focuses
 * one by a tap or becomeFirstResponder, then reads back the text, the edit offered to the delegate
 * or the notifications posted. The shared keyboard and default notification center outlive a test,
 * so the fixture ends editing in TearDown. The two tests outside the fixture render an input onto
 * a canvas and find its first dark pixel to check padding and first-line indent.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Canvas.h"
#include "UI/DriverAccess.h"
#include "UI/Keyboard.h"
#include "UI/TextField.h"
#include "UI/TextView.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

namespace {

// One delegate call as a test sees it; the defaulted == lets EXPECT_EQ compare a recorded edit
// with a case's expected one, range and replacement together.
struct Edit {
    ui::TextRange range;
    std::string replacement;
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Records every edit offered and answers with `accept`.
class RecordingFieldDelegate : public ui::TextFieldDelegate {
public:
    // Records the edit before asking accept, so refused edits are kept too and a test can check
    // what was offered whether or not the text changed.
    bool shouldChangeCharactersInRange(ui::TextField&, ui::TextRange range, const std::string& replacement) override
    {
        edits.push_back({range, replacement});
        return accept(range, replacement);
    }
    void textFieldDidBeginEditing(ui::TextField&) override { events.push_back("begin"); }
    void textFieldDidEndEditing(ui::TextField&) override { events.push_back("end"); }

    // Accepts every edit by default; a test swaps in its own rule before editing.
    std::function<bool(ui::TextRange, const std::string&)> accept = [](ui::TextRange, const std::string&) { return true; };
    std::vector<Edit> edits;
    // Begin and end callbacks in arrival order, so a test can check that focus gained and focus
    // lost each arrive once.
    std::vector<std::string> events;
};

// Each test gets its own 375 by 667 window, made key and visible in SetUp.
class UITextInputTest : public VirtualClockTest {
protected:
    void SetUp() override
    {
        VirtualClockTest::SetUp();
        // Inputs take focus only while on screen, so the window must be shown before any test adds
        // and focuses fields.
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Resigns whatever is focused, which posts a keyboard hide through the shared center, so
        // no focus or shown keyboard is left behind for the next test.
        window->endEditing(true);
        VirtualClockTest::TearDown();
    }

    // Adds to the window and hands back the same pointer with its concrete type, so a test
    // creates, inserts and keeps a typed handle in one expression.
    template <typename Input>
    std::shared_ptr<Input> add(std::shared_ptr<Input> input)
    {
        window->addSubview(input);
        return input;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
};

} // namespace

TEST_F(UITextInputTest, KeyboardNotificationsCarryTheEndFrame)
{
    // Every show or hide post as its name and the keyboard's end frame, in the order posted.
    std::vector<std::pair<std::string, gfx::Rect>> posts;
    auto record = [&posts](const fnd::Notification& n) { posts.emplace_back(n.name, ui::Keyboard::endFrame(n.userInfo)); };
    auto& center = fnd::NotificationCenter::defaultCenter();
    fnd::ObserverToken show = center.addObserver(ui::kKeyboardWillShowNotification, nullptr, record);
    fnd::ObserverToken hide = center.addObserver(ui::kKeyboardWillHideNotification, nullptr, record);
    auto phone = add(ui::TextField::create({20, 200, 300, 40}));
    auto code = add(ui::TextField::create({20, 260, 300, 40}));

    // The point lies inside phone's frame, which spans x 20 to 320 and y 200 to 240, and above
    // code's, which starts at y 260.
    ui::DriverAccess::tap(*window, {100, 220}); // a tap focuses the field
    EXPECT_TRUE(phone->isFirstResponder());
    code->becomeFirstResponder(); // focus moves; the keyboard stays up
    window->endEditing(true);
    window->endEditing(true); // nothing focused: nothing posted

    // The keyboard is the window's width and 216 high: shown, its top is at 667 - 216 = 451;
    // hidden, it sits just below the window at y 667.
    const gfx::Rect up{0, 667 - 216, 375, 216};
    const gfx::Rect down{0, 667, 375, 216};
    // Three posts: a show for the tap, a second show when focus moves to code, and one hide for
    // the first endEditing; the second endEditing adds none.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0], std::make_pair(ui::kKeyboardWillShowNotification, up));
    EXPECT_EQ(posts[1], std::make_pair(ui::kKeyboardWillShowNotification, up));
    EXPECT_EQ(posts[2], std::make_pair(ui::kKeyboardWillHideNotification, down));
    // After the hide the shared keyboard reports itself not visible.
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(UITextInputTest, FocusedFieldThatLeavesTheScreenTakesTheKeyboardDown)
{
    int hides = 0;
    fnd::ObserverToken token = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::kKeyboardWillHideNotification, nullptr, [&hides](const fnd::Notification&) { ++hides; });
    auto panel = add(ui::View::create({0, 0, 375, 300}));
    auto field = ui::TextField::create({10, 10, 200, 40});
    panel->addSubview(field);
    // The panel is already in the window, so the field is on screen and focus is granted.
    EXPECT_TRUE(field->becomeFirstResponder());
    // Taking the panel out takes its focused descendant off screen, which resigns it, clears the
    // first responder and posts exactly one hide.
    panel->removeFromSuperview();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(ui::View::firstResponder(), nullptr);
    // Off screen nothing can be focused.
    EXPECT_FALSE(field->becomeFirstResponder());
}

TEST_F(UITextInputTest, KeyboardEditsOfferRealisticRangesInUtf16Units)
{
    // cursor is the selection, location then length in UTF-16 units, set before edit runs; offered
    // is the single range and replacement the delegate must see; result is the text afterwards.
    struct Case {
        const char* name;
        std::string text;
        ui::TextRange cursor;
        void (*edit)(ui::TextField&);
        Edit offered;
        std::string result;
    };
    // A Han character is one UTF-16 unit and the emoji two: backspace after 投资人 offers {2, 1},
    // backspace at 4 in ab😀 offers {2, 2} so the whole surrogate pair goes, and typing a over {1,
    // 2} in 投资人 replaces its last two characters.
    const Case cases[] = {
        {"typing at the end", "138", {3, 0}, [](ui::TextField& f) { f.insertText("0"); }, {{3, 0}, "0"}, "1380"},
        {"paste at the cursor", "1380", {1, 0}, [](ui::TextField& f) { f.paste("99"); }, {{1, 0}, "99"}, "199380"},
        {"typing over a selection", "投资人", {1, 2}, [](ui::TextField& f) { f.insertText("a"); }, {{1, 2}, "a"}, "投a"},
        {"backspace", "投资人", {3, 0}, [](ui::TextField& f) { f.deleteBackward(); }, {{2, 1}, ""}, "投资"},
        {"backspace takes a whole emoji", "ab😀", {4, 0}, [](ui::TextField& f) { f.deleteBackward(); }, {{2, 2}, ""}, "ab"},
        {"typing after an emoji", "😀", {2, 0}, [](ui::TextField& f) { f.insertText("c"); }, {{2, 0}, "c"}, "😀c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh field and delegate and removes the field at the end, so the next
        // case's field is alone in the window.
        auto field = add(ui::TextField::create({0, 0, 300, 40}));
        auto delegate = std::make_shared<RecordingFieldDelegate>();
        field->setDelegate(delegate);
        // setText does not go through the delegate, so the one recorded edit is the one the case's
        // action makes.
        field->setText(c.text);
        field->becomeFirstResponder();
        field->setSelectedRange(c.cursor);
        c.edit(*field);
        ASSERT_EQ(delegate->edits.size(), 1u);
        EXPECT_EQ(delegate->edits[0], c.offered);
        EXPECT_EQ(field->text(), c.result);
        field->removeFromSuperview();
    }
}

TEST_F(UITextInputTest, RefusedEditLeavesTheTextAsItWas)
{
    auto field = add(ui::TextField::create({0, 0, 300, 40}));
    auto delegate = std::make_shared<RecordingFieldDelegate>();
    // The sign-in rule: a change is accepted only when it starts before the twelfth character.
    delegate->accept = [](ui::TextRange range, const std::string&) { return range.location < 11; };
    field->setDelegate(delegate);
    field->setText("13800000000");
    field->becomeFirstResponder();
    EXPECT_FALSE(field->insertText("1"));
    EXPECT_EQ(field->text(), "13800000000");
    field->setSelectedRange({0, 0});
    EXPECT_TRUE(field->paste("86"));
    // The pasted 86 goes in front: 86 followed by 13800000000.
    EXPECT_EQ(field->text(), "8613800000000");
    // Only the focused field takes keys.
    field->resignFirstResponder();
    // After resigning, input is refused, and over the whole test the delegate saw exactly one
    // begin and one end.
    EXPECT_FALSE(field->insertText("1"));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"begin", "end"}));
}

// Typing and pasting go through the same keys: text holding a character the
// keyboard type lacks changes nothing.
TEST_F(UITextInputTest, EachKeyboardTypeTypesAndPastesOnlyItsKeys)
{
    // taken says whether the whole text goes in; each field starts as 7, so an accepted case reads
    // 7 followed by the text, e.g. 71.5 on the decimal pad.
    struct Case { const char* name; ui::KeyboardType type; const char* text; bool taken; };
    const Case cases[] = {
        {"digits on the number pad", ui::KeyboardType::NumberPad, "9009", true},
        {"a letter among digits on the number pad", ui::KeyboardType::NumberPad, "9a9", false},
        {"a point on the number pad", ui::KeyboardType::NumberPad, "1.5", false},
        {"a point on the decimal pad", ui::KeyboardType::DecimalPad, "1.5", true},
        {"a space on the decimal pad", ui::KeyboardType::DecimalPad, "1 5", false},
        {"plus and digits on the phone pad", ui::KeyboardType::PhonePad, "+8613800000001", true},
        {"a dash on the phone pad", ui::KeyboardType::PhonePad, "138-0000", false},
        {"anything on the default keyboard", ui::KeyboardType::Default, "9a9 文字😀", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs twice, typed and pasted, each with its own field, and both paths must
        // give the same answer.
        for (bool pasting : {false, true}) {
            SCOPED_TRACE(pasting ? "pasted" : "typed");
            auto field = add(ui::TextField::create({0, 0, 300, 40}));
            field->setKeyboardType(c.type);
            field->setText("7");
            field->becomeFirstResponder();
            // One character outside the keyboard's set refuses the whole text: on the number pad
            // 9a9 leaves just 7, not 799.
            EXPECT_EQ(pasting ? field->paste(c.text) : field->insertText(c.text), c.taken);
            EXPECT_EQ(field->text(), c.taken ? std::string("7") + c.text : "7");
            field->removeFromSuperview();
        }
    }
}

TEST_F(UITextInputTest, ClearButtonWorksOnlyWhileItShows)
{
    auto field = add(ui::TextField::create({0, 0, 300, 40}));
    // WhileEditing shows the button only while the field is first responder, so clear() fails
    // until it is focused.
    field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
    field->setText("123456");
    EXPECT_FALSE(field->clear()); // not editing: no clear button
    // Tapping inside the field, which covers the window's top-left 300 by 40 points, focuses it
    // and brings up the button.
    ui::DriverAccess::tap(*window, {100, 20});
    EXPECT_TRUE(field->isClearButtonVisible());
    // x 285 lies 15 points in from the field's right edge, vertically centred.
    ui::DriverAccess::tap(*window, {300 - 6 - 9, 20}); // on the clear button
    EXPECT_EQ(field->text(), "");
    // Clearing by tap empties the text and keeps focus.
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(UITextInputTest, TextViewPostsTextDidChangeForUserEditsOnly)
{
    // Two text views, so each notification's object tells whose edit posted.
    auto textView = add(ui::TextView::create({0, 0, 300, 120}));
    auto other = add(ui::TextView::create({0, 200, 300, 120}));
    std::vector<const void*> senders;
    fnd::ObserverToken token = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::kTextViewTextDidChangeNotification, nullptr,
        [&senders](const fnd::Notification& n) { senders.push_back(n.object); });

    // Text set in code is not a user edit, so nothing posts.
    textView->setText("程序写入的文字");
    EXPECT_TRUE(senders.empty());

    textView->becomeFirstResponder();
    // Insert, delete and paste each post once with textView as object; the delete removes the 好
    // just typed, leaving the set text followed by the pasted text.
    textView->insertText("好");
    textView->deleteBackward();
    textView->paste("粘贴");
    // Moving focus to other and typing a newline posts once more with other as object, four posts
    // in all.
    other->becomeFirstResponder();
    other->insertText("\n");
    EXPECT_EQ(senders, (std::vector<const void*>{textView.get(), textView.get(), textView.get(), other.get()}));
    EXPECT_EQ(textView->text(), "程序写入的文字粘贴");

    // A refused edit changes nothing and announces nothing.
    class RefuseNewline : public ui::TextViewDelegate {
    public:
        // Refuses only an inserted newline; every accepted change counts in changes.
        bool shouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text) override { return text != "\n"; }
        void textViewDidChange(ui::TextView&) override { ++changes; }
        int changes = 0;
    };
    auto delegate = std::make_shared<RefuseNewline>();
    other->setDelegate(delegate);
    // The refused newline neither reaches textViewDidChange nor posts; the accepted x does both,
    // taking senders from 4 to 5 and leaving the earlier newline followed by x.
    other->insertText("\n");
    other->insertText("x");
    EXPECT_EQ(delegate->changes, 1);
    EXPECT_EQ(senders.size(), 5u);
    EXPECT_EQ(other->text(), "\nx");
}

namespace {

// The leftmost x (in points, from the input's left edge) at which the input
// draws dark ink, or its width when it draws none.
double firstInkFromLeft(ui::TextInput& input)
{
    // Renders at scale 2 into a fresh canvas, so half-point steps visit each pixel column once;
    // columns go left to right and the first one holding any ink gives the answer.
    gfx::Canvas canvas{input.bounds().size, 2};
    input.render(canvas);
    for (double x = 0; x < input.bounds().width(); x += 0.5)
        for (double y = 0; y < input.bounds().height(); y += 0.5)
            if (gfx::Color pixel = canvas.pixelAt({x, y}); pixel.a > 0 && pixel.r < 200 && pixel.g < 200)
                return x;
    // No ink anywhere returns the full width, so a padding wider than the field still meets the
    // clamped bound in the test below.
    return input.bounds().width();
}

} // namespace

// A bordered field's text and placeholder keep clear of its left border.
TEST(UITextFieldPadding, TextAndPlaceholderStartInsideThePadding)
{
    struct Case { const char* name; std::string text; std::string placeholder; double padding; };
    const Case cases[] = {
        {"text", "林晓", "", 10},
        {"placeholder", "", "请输入真实姓名", 10},
        {"padding wider than the field", "林晓", "", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width 279; each case first checks that unpadded ink starts within 2 points of the edge,
        // so any later shift comes from the padding.
        auto field = ui::TextField::create({0, 0, 279, 40});
        field->setBackgroundColor(gfx::Color::white());
        field->setText(c.text);
        field->setPlaceholder(c.placeholder);
        field->setFont(gfx::Font::system(15));
        const double unpadded = firstInkFromLeft(*field);
        EXPECT_LT(unpadded, 2) << "without padding the first character touches the edge";

        field->setHorizontalPadding(c.padding);
        // The bound is clamped to the width: with padding 500 nothing fits in 279 points, no ink
        // is found, 279 is returned, and that meets min(500, 279).
        EXPECT_GE(firstInkFromLeft(*field), std::min(c.padding, field->bounds().width()));
    }
}

// A text view draws its text in its paragraph style: the first line indented,
// and a new style redraws what it shows.
TEST(UITextViewParagraphStyle, TheFirstLineStartsTheIndentIn)
{
    auto textView = ui::TextView::create({0, 0, 300, 130});
    textView->setBackgroundColor(gfx::Color::white());
    textView->setFont(gfx::Font::system(14));
    textView->setText("杭州市西湖区文三路90号");
    // Baseline without a paragraph style, measured the same way, so only the indent is compared.
    const double plain = firstInkFromLeft(*textView);
    // Of these values only the first-line indent moves the first ink; the maximum line height is
    // read back directly to show the style was kept.
    textView->setParagraphStyle({.firstLineHeadIndent = 20, .justified = true, .lineHeightMultiple = 20,
                                 .minimumLineHeight = 15, .maximumLineHeight = 25});
    EXPECT_EQ(textView->paragraphStyle().maximumLineHeight, 25);
    // The text fits on one line in 300 points, so its leftmost ink is on the indented line, 20
    // points right of the plain draw, within half a point, one pixel at scale 2.
    EXPECT_NEAR(firstInkFromLeft(*textView) - plain, 20, 0.5);
}
