/*
 * Checks how long a PhotoTool lives once it has put up its sheet for a screen. For each of two
 * sheet buttons, the test shows a PickingScreen and gives it to a new tool as its controller, then
 * calls phoneMathod. It keeps only weak pointers once the inner scope ends. The tool must outlive
 * that scope while the sheet shows and expire after the button, and any alert that follows, are
 * pressed. The screen must expire once the host shows another screen.
 */
#include <memory>
#include <gtest/gtest.h>

#include "Core/PhotoTool.h"
#include "Foundation/Log.h"
#include "UI/ImagePickerController.h"
#include "UI/ViewController.h"
#include "support/TestHost.h"

namespace {

// A screen that is also an image-picker delegate, so it can be the tool's controller; the private
// constructor leaves create() as the only way to make one, always inside a shared_ptr that a
// weak_ptr can watch.
class PickingScreen : public ui::ViewController, public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<PickingScreen> create() { return std::shared_ptr<PickingScreen>(new PickingScreen()); }

private:
    PickingScreen() = default;
};

// The sheet keeps the tool (and through it the screen) only while it shows:
// whichever button closes it, nothing is left holding the screen.
TEST(PhotoTool, LivesUntilItsSheetIsGone)
{
    // Log lines go to a lambda that drops them, for the whole test.
    fnd::LogCapture quiet{[](const std::string&) {}};
    for (const char* button : {"取消", "打开照相机"}) {
        SCOPED_TRACE(button);
        TestHost host;
        std::weak_ptr<PhotoTool> tool;
        std::weak_ptr<PickingScreen> screen;
        {
            auto shown = PickingScreen::create();
            screen = shown;
            host.show(shown);
            auto made = PhotoTool::create();
            made->controller = shown;
            made->phoneMathod();
            tool = made;
        }
        host.driver().advance(1);
        EXPECT_FALSE(tool.expired()) << "the sheet holds the tool";

        ASSERT_TRUE(host.driver().pressAlertButton(button));
        host.driver().advance(1);
        // A button may bring up a second alert; it is confirmed with "确认" so the path through the
        // sheet finishes before the tool is checked.
        if (host.driver().currentAlert()) {
            ASSERT_TRUE(host.driver().pressAlertButton("确认"));
            host.driver().advance(1);
        }
        EXPECT_TRUE(tool.expired());
        // Replacing the shown screen ends the host's own hold on it, so the screen can expire only
        // if nothing else still holds it.
        host.show(ui::ViewController::create());
        EXPECT_TRUE(screen.expired()) << "nothing keeps the screen once it is replaced";
    }
}

} // namespace
