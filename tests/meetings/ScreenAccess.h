#pragma once
#include "Meetings/ConferenceVC.h"

// What the meetings screens keep private and their tests read: one friend
// per screen, each member the screen's own of the same name.

struct ConferenceVCTestAccess {
    static PagedList<meetingLIstMd>* firstList(const ConferenceVC& s) { return s.firstList(); }
    static PagedList<meetingLIstMd>* secondList(const ConferenceVC& s) { return s.secondList(); }
};
