#pragma once
#include <memory>
#include "UI/ViewController.h"

// The project side's own-project tab; it gives itself its tab item when made.
class ProjectUserProjectVc : public ui::ViewController {
public:
    static std::shared_ptr<ProjectUserProjectVc> create();

protected:
    ProjectUserProjectVc();
};
