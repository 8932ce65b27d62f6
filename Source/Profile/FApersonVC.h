#pragma once
#include <memory>
#include "UI/ViewController.h"

// The project side's personal centre; it gives itself its tab item when made.
class FApersonVC : public ui::ViewController {
public:
    static std::shared_ptr<FApersonVC> create();

protected:
    FApersonVC();
};
