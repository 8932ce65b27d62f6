/*
 * Lists the one screen a tour may open by name; it is made anew each time make is called.
 */
#include "App/TourScreens.h"

#include "Meetings/ProjectMakeMeetingController.h"

std::vector<TourScreen> tourScreens()
{
    return {{"ProjectMakeMeetingController", [] { return ProjectMakeMeetingController::create(); }}};
}
