#include "Profile/PersonalVC.h"

#include "Graphics/Image.h"

std::shared_ptr<PersonalVC> PersonalVC::create()
{
    return std::shared_ptr<PersonalVC>(new PersonalVC());
}

PersonalVC::PersonalVC()
{
    tabBarItem().setTitle("我的");
    tabBarItem().setImage(gfx::imageNamed("我的"));
    tabBarItem().setSelectedImage(gfx::imageNamed("我的点击"));
}
