#pragma once
#include <memory>
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "support/ScreenTest.h"

namespace gfx {
class Canvas;
}
namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// A screen of registration as the sign-in flow shows it (the verification
// form, the refused application): the sign-in screen at the bottom of the
// flow's navigation controller, the screen pushed over it with the bar shown,
// and a business card in the picture library for the card's outlet.
//
//   class PersonDetailVCTest : public RegistrationScreenTest { ... };
//   open(form);
//   chooseCardFromLibrary();
class RegistrationScreenTest : public ScreenTest {
public:
    void SetUp() override;

    // Pushes `screen` over the sign-in screen, shows the bar and lets the push end.
    void open(std::shared_ptr<ui::ViewController> screen);
    // Taps the card's outlet ("cardview") and picks the library's card.
    void chooseCardFromLibrary();

    // A card three times as wide as high in three upright bands, red, blue and
    // green from left to right, so that a picture of it shows whether its ends
    // were kept.
    static gfx::ImagePtr bandedCard();
    // The band whose colour `canvas` holds at `point` ('r', 'b' or 'g'), or 0
    // for any other colour; loose enough for the card's trip through JPEG.
    static char bandAt(const gfx::Canvas& canvas, gfx::Point point);

    std::shared_ptr<ui::NavigationController> navigation;
};
