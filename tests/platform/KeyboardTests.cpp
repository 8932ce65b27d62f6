/*
 * Tests the on-screen keyboard. ui::keyboardKeys is first checked as a pure layout function for
 * each keyboard type. The KeyboardScreen fixture then focuses its fields through the host driver
 * and renders the window to a canvas. From that render it checks what the keyboard draws, what it
 * covers and which taps it takes. Key frames are relative to the keyboard, so onScreen shifts them
 * by the shared keyboard's y before a pixel or an ink count is read; that holds only while a field
 * is focused and the keyboard is up.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Graphics/Canvas.h"
#include "Host/Driver.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/Keyboard.h"
#include "UI/KeyboardLayout.h"
#include "UI/Label.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/TestHost.h"

namespace {

// The tests take keys laid out at this size to be exactly where the shared keyboard draws them on
// screen.
constexpr gfx::Size kKeyboardSize{375, ui::Keyboard::kHeight};

// Used only to name a key in the overlap failure message.
std::vector<std::string> titles(const std::vector<ui::Key>& keys)
{
    std::vector<std::string> shown;
    for (const ui::Key& key : keys)
        shown.push_back(key.title);
    return shown;
}

// Returns the first key with that title, or nullptr. The pointer points into keys, so it is valid
// only while that vector lives.
const ui::Key* keyTitled(const std::vector<ui::Key>& keys, const std::string& title)
{
    auto found = std::find_if(keys.begin(), keys.end(), [&](const ui::Key& key) { return key.title == title; });
    return found == keys.end() ? nullptr : &*found;
}

// How many of the pixels inside `rect` are darker than mid grey: the ink of a label.
int inkPixels(const gfx::Canvas& canvas, const gfx::Rect& rect)
{
    int ink = 0;
    // Samples in half-point steps: a 30 by 40 point rect gives 60 by 80 points, 4800 samples. The
    // tests below need more than 20 of them to be dark.
    for (double y = rect.minY(); y < rect.maxY(); y += 0.5)
        for (double x = rect.minX(); x < rect.maxX(); x += 0.5)
            if (gfx::Color pixel = canvas.pixelAt({x, y}); pixel.r < 128 && pixel.g < 128 && pixel.b < 128)
                ++ink;
    return ink;
}

std::unique_ptr<gfx::Canvas> render(ui::Window& window)
{
    // A 375 by 667 canvas at scale 2, into which renderWindow draws the whole window.
    auto canvas = std::make_unique<gfx::Canvas>(gfx::Size{375, 667}, 2);
    ui::renderWindow(window, *canvas);
    return canvas;
}

// A screen with a phone field (number pad), a name field and a button lying
// where the keyboard comes up.
class KeyboardScreen : public ::testing::Test {
protected:
    // The views are added before host.show. The button at y 560 sits low enough to be covered once
    // the keyboard rises.
    void SetUp() override
    {
        auto screen = ui::ViewController::create();
        phone = ui::TextField::create({20, 100, 335, 40});
        phone->setName("phone");
        phone->setKeyboardType(ui::KeyboardType::NumberPad);
        name = ui::TextField::create({20, 160, 335, 40});
        name->setName("name");
        under = ui::Button::create(ui::ButtonType::Custom, {20, 560, 335, 44});
        under->setTitle("键盘下面");
        // underTaps counts only taps that reach the button, which tells a tap taken by the
        // keyboard from one that went through.
        under->addAction([this](ui::Button&) { ++underTaps; });
        for (const auto& view : {std::static_pointer_cast<ui::View>(phone), std::static_pointer_cast<ui::View>(name),
                                 std::static_pointer_cast<ui::View>(under)})
            screen->view()->addSubview(view);
        host.show(screen);
        this->screen = screen;
    }

    // Where a key of the keyboard on screen lies in the window.
    gfx::Rect onScreen(const ui::Key& key) const
    {
        return key.frame.offsetBy(0, ui::Keyboard::shared().frame().y());
    }

    TestHost host;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::TextField> phone;
    std::shared_ptr<ui::TextField> name;
    std::shared_ptr<ui::Button> under;
    int underTaps = 0;
};

} // namespace

TEST(KeyboardLayout, EachKindShowsItsOwnKeysInsideTheKeyboardWithoutOverlap)
{
    struct Case {
        const char* name;
        ui::KeyboardType type;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        size_t count;
    };
    // The counts fix each layout: 31 keys for letters, 11 on the number pad, and the phone and
    // decimal pads each one more, +*# or the dot.
    const Case cases[] = {
        {"letters", ui::KeyboardType::Default, {"q", "p", "a", "l", "z", "m", "123", "空格", "换行"}, {"0", "+*#"}, 31},
        {"number pad", ui::KeyboardType::NumberPad, {"1", "5", "9", "0"}, {"q", "+*#", ".", "空格"}, 11},
        {"phone pad", ui::KeyboardType::PhonePad, {"1", "0", "+*#"}, {"q", "."}, 12},
        {"decimal pad", ui::KeyboardType::DecimalPad, {"1", "0", "."}, {"q", "+*#"}, 12},
    };
    const gfx::Rect keyboard{{0, 0}, kKeyboardSize};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ui::Key> keys = ui::keyboardKeys(c.type, kKeyboardSize);
        EXPECT_EQ(keys.size(), c.count);
        for (const std::string& title : c.present)
            EXPECT_NE(keyTitled(keys, title), nullptr) << title;
        for (const std::string& title : c.absent)
            EXPECT_EQ(keyTitled(keys, title), nullptr) << title;
        // Each type has exactly one Delete key, found by its symbol rather than its title.
        EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                                [](const ui::Key& key) { return key.symbol == ui::KeySymbol::Delete; }),
                  1);
        // Each frame must be non-empty and lie wholly inside the keyboard, meaning its
        // intersection with the keyboard is itself. It must also share no area with any later key.
        // Each pair is checked once, so the number pad's 11 keys give 55 checks.
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_FALSE(keys[i].frame.isEmpty()) << i;
            EXPECT_EQ(keys[i].frame.intersection(keyboard), keys[i].frame) << i;
            for (size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_TRUE(keys[i].frame.intersection(keys[j].frame).isEmpty()) << titles(keys)[i] << " " << j;
        }
    }
}

TEST(KeyboardLayout, TheNumberPadReadsLikeAPhoneDialFromOneToNineThenZero)
{
    const std::vector<ui::Key> keys = ui::keyboardKeys(ui::KeyboardType::NumberPad, kKeyboardSize);
    for (int digit = 1; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        const ui::Key* key = keyTitled(keys, std::to_string(digit));
        ASSERT_NE(key, nullptr);
        // (digit - 1) / 3 * 3 + 1 is the first digit of the row: for 5 it is 4 / 3 * 3 + 1 = 4,
        // and for 9 it is 8 / 3 * 3 + 1 = 7.
        const ui::Key* first = keyTitled(keys, std::to_string((digit - 1) / 3 * 3 + 1));
        EXPECT_DOUBLE_EQ(key->frame.y(), first->frame.y()) << "same row as the row's first digit";
        // Each digit after a row's first must sit right of the one before, so the rows read 1 2 3,
        // 4 5 6, 7 8 9.
        if (digit % 3 != 1) {
            EXPECT_GT(key->frame.x(), keyTitled(keys, std::to_string(digit - 1))->frame.x());
        }
    }
    EXPECT_EQ(keyTitled(keys, "2")->subtitle, "ABC");
    // Zero sits on a row below 8 and in the same column.
    EXPECT_GT(keyTitled(keys, "0")->frame.y(), keyTitled(keys, "8")->frame.y());
    EXPECT_DOUBLE_EQ(keyTitled(keys, "0")->frame.x(), keyTitled(keys, "8")->frame.x());
    // A keyboard with no area gets no keys at all.
    EXPECT_TRUE(ui::keyboardKeys(ui::KeyboardType::NumberPad, {0, 0}).empty());
}

TEST_F(KeyboardScreen, ShowsTheKeysOfTheFocusedFieldWithTheirLabelsDrawn)
{
    // Tapping the phone field focuses it, which brings the keyboard up in that field's NumberPad
    // type.
    ASSERT_TRUE(host.driver().tap(*phone));
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::Keyboard::shared().type(), ui::KeyboardType::NumberPad);
    std::unique_ptr<gfx::Canvas> canvas = render(*host.driver().window());
    const std::vector<ui::Key> pad = ui::keyboardKeys(ui::KeyboardType::NumberPad, kKeyboardSize);
    EXPECT_GT(inkPixels(*canvas, onScreen(*keyTitled(pad, "5"))), 20) << "the digit is drawn on its key";

    // Moving focus to the name field switches the keyboard in place to letters, so the window is
    // rendered again and checked against the letter layout.
    ASSERT_TRUE(host.driver().tap(*name));
    EXPECT_EQ(ui::Keyboard::shared().type(), ui::KeyboardType::Default);
    canvas = render(*host.driver().window());
    const std::vector<ui::Key> letters = ui::keyboardKeys(ui::KeyboardType::Default, kKeyboardSize);
    EXPECT_GT(inkPixels(*canvas, onScreen(*keyTitled(letters, "q"))), 20);
    EXPECT_GT(inkPixels(*canvas, onScreen(*keyTitled(letters, "空格"))), 20);
}

TEST_F(KeyboardScreen, CoversAndTakesTheTouchesOfWhatLiesUnderIt)
{
    // The button is visible before any field is focused. Once the name field is focused, the
    // keyboard covers it and viewWithText no longer finds it.
    ASSERT_NE(host.driver().viewWithText("键盘下面"), nullptr);
    ASSERT_TRUE(host.driver().tap(*name));

    EXPECT_EQ(host.driver().viewWithText("键盘下面"), nullptr);
    // The tap at the button's centre is taken, so tapAt returns true, but the keyboard takes it
    // and underTaps stays 0.
    EXPECT_TRUE(host.driver().tapAt(under->convertToWindow(under->bounds()).center()));
    EXPECT_EQ(underTaps, 0);

    // Resigning the name field hides the keyboard, and the same button then takes the tap.
    name->resignFirstResponder();
    ASSERT_TRUE(host.driver().tap("键盘下面"));
    EXPECT_EQ(underTaps, 1);
}

// A toast or an alert shown over the screen being edited lies above the keyboard.
TEST_F(KeyboardScreen, ViewsShownAboveTheEditedScreenStayAboveTheKeyboard)
{
    ASSERT_TRUE(host.driver().tap(*phone));
    // The toast spans 100 to 275 across and 600 to 630 down, inside the keyboard's area, and is
    // added to the window after the keyboard is up.
    auto toast = ui::Label::create({100, 600, 175, 30});
    toast->setBackgroundColor(gfx::Color::black());
    toast->setText("在键盘之上");
    host.driver().window()->addSubview(toast);
    EXPECT_NE(host.driver().viewWithText("在键盘之上"), nullptr);
    // (102, 602) lies inside the toast, so black there shows the toast is drawn above the
    // keyboard.
    EXPECT_EQ(render(*host.driver().window())->pixelAt({102, 602}), gfx::Color::black());

    // Moving the focus to another field of the same screen keeps that order.
    ASSERT_TRUE(host.driver().tap(*name));
    EXPECT_NE(host.driver().viewWithText("在键盘之上"), nullptr);
}

TEST_F(KeyboardScreen, AnAlertDimsTheKeyboardWithTheScreenAndTakesItsTaps)
{
    ASSERT_TRUE(host.driver().tap(*phone));
    const std::vector<ui::Key> pad = ui::keyboardKeys(ui::KeyboardType::NumberPad, kKeyboardSize);
    const gfx::Rect one = onScreen(*keyTitled(pad, "1"));
    // A point 4 points in from the key's top-left corner, on the key face rather than its edge,
    // read before and after the sheet appears.
    const gfx::Point keyCorner{one.x() + 4, one.y() + 4};
    const gfx::Color bright = render(*host.driver().window())->pixelAt(keyCorner);

    auto sheet = ui::AlertController::create("请选择", std::nullopt, ui::AlertStyle::ActionSheet);
    bool chosen = false;
    sheet->addAction({"从相册中选取", ui::AlertActionStyle::Default, [&chosen](const ui::AlertAction&) { chosen = true; }});
    sheet->addAction({"取消", ui::AlertActionStyle::Cancel, nullptr});
    // Presented without animation; advance lets the dimming settle before the pixel is read again.
    screen->present(sheet, false);
    host.driver().advance(0.5);

    const gfx::Color dimmed = render(*host.driver().window())->pixelAt(keyCorner);
    // Every channel must be darker, which shows the keyboard is dimmed with the screen rather than
    // left above the dimming.
    EXPECT_LT(dimmed.r, bright.r);
    EXPECT_LT(dimmed.g, bright.g);
    EXPECT_LT(dimmed.b, bright.b);
    // The sheet's buttons lie where the keyboard is, and take the taps.
    ASSERT_TRUE(host.driver().pressAlertButton("从相册中选取"));
    host.driver().advance(0.5);
    EXPECT_TRUE(chosen);
}
