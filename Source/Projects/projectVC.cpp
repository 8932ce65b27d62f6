#include "Projects/projectVC.h"

#include "Graphics/Image.h"

std::shared_ptr<projectVC> projectVC::create()
{
    return std::shared_ptr<projectVC>(new projectVC());
}

projectVC::projectVC()
{
    tabBarItem().setTitle("项目");
    tabBarItem().setImage(gfx::imageNamed("地球"));
    tabBarItem().setSelectedImage(gfx::imageNamed("地球2"));
}
