#pragma once
#include <memory>
#include "Profile/PersonCentreVC.h"
#include "Profile/perseonInformationVc.h"
#include "Profile/setUpVc.h"

// What the profile screens keep private and their tests read: one friend
// per screen, each member the screen's own of the same name.

struct perseonInformationVcTestAccess {
    static std::shared_ptr<ui::TableView> tableView(perseonInformationVc& s) { return s.tableView(); }
    static const ProfileDraft& draft(const perseonInformationVc& s) { return s.draft(); }
};

struct setUpVcTestAccess {
    static std::shared_ptr<ui::TableView> tableView(setUpVc& s) { return s.tableView(); }
};

struct PersonCentreVCTestAccess {
    static std::shared_ptr<ui::TableView> tableView(PersonCentreVC& s) { return s.tableView(); }
};
