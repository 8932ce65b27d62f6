#pragma once
#include <memory>
#include "UI/ViewController.h"

// The project side's meetings tab; it gives itself its tab item when made.
class FAconference : public ui::ViewController {
public:
    static std::shared_ptr<FAconference> create();

protected:
    FAconference();
};
