#pragma once
#include <memory>
#include "UI/TabBarController.h"

// The project side's tab bar: own project, meetings, messages, personal
// centre, each in a navigation controller left as created. The tabs are made
// when its view loads.
class FAtabbarVC : public ui::TabBarController {
public:
    static std::shared_ptr<FAtabbarVC> create();

protected:
    FAtabbarVC() = default;
    void viewDidLoad() override;
};
