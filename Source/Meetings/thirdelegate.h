#pragma once
#include <string>

// How the project side's ended list asks its tab to open the remark editor
// for a meeting; the tab answers, and reloads the list after a remark.
class thirdelegate {
public:
    virtual ~thirdelegate() = default;
    virtual void thirdelegewithid(const std::string& meetingId) = 0;
};
