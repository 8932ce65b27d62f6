#include "support/RegistrationScreenTest.h"

#include <vector>
#include "Core/loginVC.h"
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "UI/NavigationController.h"
#include "UI/PictureLibrary.h"

void RegistrationScreenTest::SetUp()
{
    ScreenTest::SetUp();
    // The library holds one solid picture, so any pick from it returns that picture.
    ui::PictureLibrary::shared().setPictures({gfx::Image::solid({400, 240}, 0xff3366cc)});
    navigation = ui::NavigationController::create(loginVC::create());
    host.show(navigation);
}

void RegistrationScreenTest::open(std::shared_ptr<ui::ViewController> screen)
{
    navigation->push(std::move(screen), false);
    navigation->setNavigationBarHidden(false, false);
    driver().advance(1);
}

void RegistrationScreenTest::chooseCardFromLibrary()
{
    // ASSERT_TRUE in a void helper ends only this helper on failure; the calling test goes on,
    // though the failure is recorded.
    ASSERT_TRUE(pickFromLibrary("cardview"));
}

gfx::ImagePtr RegistrationScreenTest::bandedCard()
{
    constexpr int kWidth = 600;
    constexpr int kHeight = 200;
    constexpr uint32_t kBands[] = {0xffdd2020, 0xff2040dd, 0xff20bb40};
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = kBands[x * 3 / kWidth];
    return gfx::Image::fromPixels(kWidth, kHeight, 1, std::move(pixels));
}

char RegistrationScreenTest::bandAt(const gfx::Canvas& canvas, gfx::Point point)
{
    const gfx::Color colour = canvas.pixelAt(point);
    constexpr int kMargin = 80;
    // A colour is a band only when its channel beats both others by more than 80: (200, 90, 90) is
    // 'r', while (200, 150, 90) matches no band and gives 0.
    if (colour.r > colour.g + kMargin && colour.r > colour.b + kMargin)
        return 'r';
    if (colour.b > colour.r + kMargin && colour.b > colour.g + kMargin)
        return 'b';
    if (colour.g > colour.r + kMargin && colour.g > colour.b + kMargin)
        return 'g';
    return 0;
}
