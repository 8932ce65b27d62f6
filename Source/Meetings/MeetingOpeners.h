#pragma once
#include <string>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// Where the meeting screens lead outside their subsystem, each through one
// function, so that the screen it opens can be exchanged in one place.
//
// A project's details from a meeting ("项目详情"), for the project `projectId`;
// pushed animated onto `from`'s navigation stack with the tab bar hidden.
void openConferenceProjectDetail(ui::ViewController& from, const std::string& projectId);
// The customer-service chat, pushed with the tab bar hidden; without a stored
// service account a toast says that the service cannot be reached.
void openMeetingServiceChat(ui::ViewController& from, bool animated);
// After a meeting was saved: back to the project's details that arranging
// started from (the last such screen on the stack); without one the stack
// stays as it is.
void popToProjectDetails(ui::NavigationController& navigation);
// Pops to the last screen of the class named `className` on the stack; does
// nothing when there is none.
void popToLastScreenOfClass(ui::NavigationController& navigation, const std::string& className);
