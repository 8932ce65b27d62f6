#include "Profile/FApersonVC.h"

#include "Graphics/Image.h"

std::shared_ptr<FApersonVC> FApersonVC::create()
{
    return std::shared_ptr<FApersonVC>(new FApersonVC());
}

FApersonVC::FApersonVC()
{
    tabBarItem().setTitle("我的");
    tabBarItem().setImage(gfx::imageNamed("我的"));
    tabBarItem().setSelectedImage(gfx::imageNamed("我的点击"));
}
