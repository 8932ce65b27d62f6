#pragma once
#include <map>
#include <string>
#include "Core/RequestGate.h"

// One RequestGate per row of a list, by the row's identity (a project's or a
// meeting's id): a second tap on a row waits for that row's request, and a
// tap on another row goes out. Kept by the row actions of a screen, which the
// request keeps alive, so a gate lives as long as its request.
class RowGates {
public:
    // The gate of the row `id`. Gates of other rows that are open again are
    // let go: nothing holds them any more.
    RequestGate& of(const std::string& id);
    bool isOpen(const std::string& id) const;

private:
    std::map<std::string, RequestGate> m_gates;
};
