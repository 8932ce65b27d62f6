#pragma once
#include <memory>
#include "UI/ViewController.h"

// The investor's personal centre; it gives itself its tab item when made.
class PersonalVC : public ui::ViewController {
public:
    static std::shared_ptr<PersonalVC> create();

protected:
    PersonalVC();
};
