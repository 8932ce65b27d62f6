#pragma once
#include <memory>
#include "UI/ViewController.h"

// The investor's projects tab; it gives itself its tab item when made.
class projectVC : public ui::ViewController {
public:
    static std::shared_ptr<projectVC> create();

protected:
    projectVC();
};
