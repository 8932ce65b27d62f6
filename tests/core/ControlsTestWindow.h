#pragma once
#include <memory>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

// A key window on a 375 x 667 screen with the virtual clock installed; the
// screen size is restored afterwards for tests that try other widths.
class ControlsTestWindow : public VirtualClockTest {
protected:
    void SetUp() override
    {
        VirtualClockTest::SetUp();
        ui::Screen::main().setSize({375, 667});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window->endEditing(true);
        VirtualClockTest::TearDown();
        ui::Screen::main().setSize({375, 667});
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
};
