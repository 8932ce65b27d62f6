/*
 * Drives the picture picker through a window whose root screen presents it, with the shared
 * picture library seeded with one 40 by 20 picture. PickerClient stands in for the presenting
 * screen: it records the reported info and dismisses the picker itself. The tests advance the
 * virtual clock so that animated presentations and dismissals can finish. TearDown empties the
 * library and switches the camera off again, since the library is shared with later tests.
 */
#include <memory>
#include <optional>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "UI/ImagePickerController.h"
#include "UI/PictureLibrary.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

namespace {

// Remembers what the picker reported and dismisses it as screens do.
class PickerClient : public ui::ImagePickerControllerDelegate {
public:
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override
    {
        picked = info;
        // The client, not the picker, dismisses after a pick; the first test relies on this to
        // find no presented screen afterwards.
        picker.dismiss(true);
    }

    // Empty until a pick is reported, so a cancel can be told apart from a pick.
    std::optional<ui::ImagePickerInfo> picked;
};

class ImagePickerTest : public VirtualClockTest {
protected:
    void SetUp() override
    {
        VirtualClockTest::SetUp();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        ui::PictureLibrary::shared().setPictures({gfx::Image::solid({40, 20}, 0xff00ff00)});
    }
    void TearDown() override
    {
        ui::PictureLibrary::shared().setPictures({});
        ui::PictureLibrary::shared().setCameraAvailable(false);
        VirtualClockTest::TearDown();
    }

    std::shared_ptr<ui::ImagePickerController> present(ui::ImagePickerSourceType source)
    {
        auto picker = ui::ImagePickerController::create();
        picker->setSourceType(source);
        picker->setAllowsEditing(true);
        picker->setDelegate(client);
        screen->present(picker, true);
        // Moves virtual time one second on, past the animated presentation, before handing the
        // picker back.
        clock->advance(1);
        return picker;
    }

    fnd::LogCapture quiet{[](const std::string&) {}};
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<PickerClient> client = std::make_shared<PickerClient>();
};

} // namespace

TEST_F(ImagePickerTest, PickingGivesTheOriginalAndItsEditedSquareAndTheScreenDismissesIt)
{
    auto picker = present(ui::ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(screen->presentedViewController(), picker.get());
    // Index 1 is out of range with a single picture in the library.
    EXPECT_FALSE(picker->pickPicture(1));
    ASSERT_TRUE(picker->pickPicture(0));
    ASSERT_TRUE(client->picked);
    EXPECT_EQ(client->picked->mediaType, "public.image");
    EXPECT_EQ(client->picked->originalImage->size(), gfx::Size(40, 20));
    ASSERT_NE(client->picked->editedImage, nullptr);
    // The edited square's side is the picture's shorter side: 40 by 20 gives 20 by 20.
    EXPECT_EQ(client->picked->editedImage->size(), gfx::Size(20, 20));
    clock->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, CancelDismissesByDefaultAndTheCameraIsThereOnlyWhenSwitchedOn)
{
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary));
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));
    auto noCamera = present(ui::ImagePickerSourceType::Camera);
    // With the camera off, a camera picker offers no pictures, so even index 0 fails.
    EXPECT_EQ(noCamera->pictureCount(), 0u);
    EXPECT_FALSE(noCamera->pickPicture(0));
    // The client handles no cancel, so the picker dismisses itself and reports nothing.
    noCamera->cancel();
    clock->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(client->picked);

    ui::PictureLibrary::shared().setCameraAvailable(true);
    auto camera = present(ui::ImagePickerSourceType::Camera);
    EXPECT_TRUE(camera->pickPicture(0));
    EXPECT_TRUE(client->picked);
}
