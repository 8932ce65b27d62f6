#pragma once
#include <memory>
#include "UI/TabBarController.h"

// The investor's tab bar: projects, meetings, messages, personal centre, each
// in a navigation controller whose back-swipe is off; the personal centre's
// navigation bar is hidden. The tabs are made when its view loads.
class IVtabbarVC : public ui::TabBarController {
public:
    static std::shared_ptr<IVtabbarVC> create();

protected:
    IVtabbarVC() = default;
    void viewDidLoad() override;
};
