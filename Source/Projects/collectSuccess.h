#pragma once
#include <string>

class CustomButton;
namespace fnd {
struct Notification;
}

// "collectSuccess": a detail screen tells the home list that its project was
// un-collected. The sender is the detail screen's collect button, whose
// `projectId` names the project; the id also travels in the userInfo's
// "projectId", which is what observers read.
inline constexpr const char* kCollectSuccessNotification = "collectSuccess";

void postCollectSuccess(const CustomButton& collectButton);
// The project id a "collectSuccess" names; empty when it names none.
std::string collectSuccessProjectId(const fnd::Notification& notification);
