#pragma once
#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

// The screens a personal centre's entries open, each made as its entry needs
// it, with the completions both centres pass.

// "投资偏好": the preference form, its `num` left at 0; "设置成功" after a save.
std::shared_ptr<ui::ViewController> makePreferenceScreen();
// "意见反馈": the feedback screen; "反馈成功" after a send.
std::shared_ptr<ui::ViewController> makeFeedbackScreen();
// "设置" with the centre's number: 1 investor, 2 project side.
std::shared_ptr<ui::ViewController> makeSettingsScreen(long number);
