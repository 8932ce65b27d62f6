#pragma once
#include <optional>
#include <string>
#include <vector>

// One member of a project's team, as the details' `team` JSON text holds it.
struct projectMember {
    std::string avatar; // picture address; empty: the default picture
    std::string name;
    std::string position;
    std::string intro;
};

// The members of a `team` text: its JSON (a bare value allowed at top level)
// read as an array, whose objects become members in order. An absent text,
// one that is not JSON or not an array gives none, and elements that are not
// objects are skipped. Member fields show numbers as their decimal text and
// anything else that is no text (null, lists) as the empty text.
std::vector<projectMember> jsonstring(const std::optional<std::string>& team);
