#pragma once
#include <memory>
#include "Profile/PersonCentreVC.h"

// The investor's "我的" tab: followed projects, preferences, collected
// projects; feedback; settings (number 1).
class PersonalVC : public PersonCentreVC {
public:
    static std::shared_ptr<PersonalVC> create();

    // The header's portrait and arrow: personal information, investor's layout.
    void persongchage() { openPersonalInformation(); }

protected:
    PersonalVC();
};
