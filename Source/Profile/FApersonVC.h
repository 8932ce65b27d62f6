#pragma once
#include <memory>
#include "Profile/PersonCentreVC.h"

// The project side's "我的" tab: feedback; settings (number 2).
class FApersonVC : public PersonCentreVC {
public:
    static std::shared_ptr<FApersonVC> create();

    // The header's portrait and arrow: personal information, project side's layout.
    void person() { openPersonalInformation(); }

protected:
    FApersonVC();
};
