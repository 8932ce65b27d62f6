#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

// The screens a demo tour opens by name because no tap of the application
// reaches them ("open ProjectMakeMeetingController"); main() hands them to
// the tour player.
struct TourScreen {
    std::string name;
    std::function<std::shared_ptr<ui::ViewController>()> make;
};
std::vector<TourScreen> tourScreens();
