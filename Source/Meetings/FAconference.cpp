#include "Meetings/FAconference.h"

#include "Graphics/Image.h"

std::shared_ptr<FAconference> FAconference::create()
{
    return std::shared_ptr<FAconference>(new FAconference());
}

FAconference::FAconference()
{
    tabBarItem().setTitle("会议");
    tabBarItem().setImage(gfx::imageNamed("会议"));
    tabBarItem().setSelectedImage(gfx::imageNamed("会议点击"));
}
