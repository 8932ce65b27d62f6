#include "Meetings/ConferenceVC.h"

#include "Graphics/Image.h"

std::shared_ptr<ConferenceVC> ConferenceVC::create()
{
    return std::shared_ptr<ConferenceVC>(new ConferenceVC());
}

ConferenceVC::ConferenceVC()
{
    tabBarItem().setTitle("会议");
    tabBarItem().setImage(gfx::imageNamed("会议"));
    tabBarItem().setSelectedImage(gfx::imageNamed("会议点击"));
}
