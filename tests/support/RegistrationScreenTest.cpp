#include "support/RegistrationScreenTest.h"

#include "Core/loginVC.h"
#include "Graphics/Image.h"
#include "UI/NavigationController.h"
#include "UI/PictureLibrary.h"

void RegistrationScreenTest::SetUp()
{
    ScreenTest::SetUp();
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
    ASSERT_TRUE(pickFromLibrary("cardview"));
}
