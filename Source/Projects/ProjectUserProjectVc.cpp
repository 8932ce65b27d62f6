#include "Projects/ProjectUserProjectVc.h"

#include "Graphics/Image.h"

std::shared_ptr<ProjectUserProjectVc> ProjectUserProjectVc::create()
{
    return std::shared_ptr<ProjectUserProjectVc>(new ProjectUserProjectVc());
}

ProjectUserProjectVc::ProjectUserProjectVc()
{
    tabBarItem().setTitle("项目");
    tabBarItem().setImage(gfx::imageNamed("地球"));
    tabBarItem().setSelectedImage(gfx::imageNamed("地球2"));
}
