#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Core/RequestGate.h"
#include "Foundation/Value.h"
#include "UI/ViewController.h"

// Opening a project's details from a list: the details are fetched
// ("/project/getDetails.json") and the detail screen is pushed with what it
// needs. Every list opens details through here.
struct ProjectOpening {
    std::string projectId;
    // Opened from the search results (the detail screen keeps the tab bar hidden on return).
    bool search = false;
    // Whether the project is collected, asked when the details arrive (from the
    // list's model, so a row that scrolled away still answers right).
    std::function<bool()> isCollected;
    // The detail screen reports a new collect state (its `block`).
    std::function<void(bool collected)> collectedChanged;
};

// What the detail screen is given once the details arrived.
struct ProjectDetailsHandOver {
    fnd::Value project;   // "data"."project" of the reply
    fnd::Value jsonArray; // the project's "team" text read as JSON; null when absent or not JSON
    std::string myid;
    bool collected = false;
    bool search = false;
    std::function<void(bool collected)> block;
};

// Sends the request through `from`'s request helper, holding `gate` (one of
// `from`'s, so one opening runs at a time); on success pushes the detail
// screen on `from`'s navigation controller, animated, with the tab bar hidden.
void openProjectDetails(ui::ViewController& from, ProjectOpening opening, RequestGate& gate);

// The screen that shows fetched details: the one place that names it.
std::shared_ptr<ui::ViewController> makeProjectDetailsScreen(ProjectDetailsHandOver handOver);

// Stands where the project detail screen will be: a page titled with the
// project's name that keeps what it was handed.
class ProjectDetailsPage : public ui::ViewController {
public:
    static std::shared_ptr<ProjectDetailsPage> create(ProjectDetailsHandOver handOver);
    const ProjectDetailsHandOver& handOver() const { return m_handOver; }

protected:
    explicit ProjectDetailsPage(ProjectDetailsHandOver handOver);

private:
    ProjectDetailsHandOver m_handOver;
};

// A text parsed as JSON (fragments allowed); null for anything that is not a
// text holding JSON.
fnd::Value jsonstring(const fnd::Value& text);
