#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Core/RequestGate.h"
#include "Projects/ProjectDetailLayout.h"
#include "Projects/ProjectTeam.h"
#include "UI/ViewController.h"

class projectDetailsMd;

// Opening a project's details from a list: the details are fetched
// ("/project/getDetails.json") and the detail screen is pushed with what it
// needs. Every list opens details through here.
struct ProjectOpening {
    std::string projectId;
    // Opened from the search results (the detail screen keeps the tab bar hidden on return).
    bool search = false;
    // Opened from the followed or collected lists: un-collecting there posts "collectSuccess".
    long vc = 0;
    // Whether the project is collected, asked when the details arrive (from the
    // list's model, so a row that scrolled away still answers right).
    std::function<bool()> isCollected;
    // The detail screen reports a new collect state (its `block`).
    std::function<void(bool collected)> collectedChanged;
};

// What the detail screen is given once the details arrived.
struct ProjectDetailsHandOver {
    std::shared_ptr<const projectDetailsMd> pmd; // filled from "data"."project"
    std::vector<projectMember> jsonArray;        // the members of its `team`
    std::optional<DetailTextHeights> textHeights; // measured as the reply was read
    std::string myid;
    bool collected = false;
    bool search = false;
    long vc = 0;
    std::function<void(bool collected)> block;
};

// Sends the request through `from`'s request helper, holding `gate` (one of
// `from`'s, so one opening runs at a time); on success pushes the detail
// screen on `from`'s navigation controller, animated, with the tab bar hidden.
// A reply whose "data"."project" is no dictionary opens nothing: it shows the
// failure alert when it carries a "msg", else it is only logged.
void openProjectDetails(ui::ViewController& from, ProjectOpening opening, RequestGate& gate);

// The screen that shows fetched details (`projectDetailsVC`): the one place that names it.
std::shared_ptr<ui::ViewController> makeProjectDetailsScreen(ProjectDetailsHandOver handOver);
