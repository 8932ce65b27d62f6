/*
 * Gives tests read access to private state of the projects screens through one friend struct per
 * screen. Each static forwards to the member of the same name on the screen or table passed in.
 * The references returned point into that object, so they stay valid only while it lives.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Projects/ProjectDetailTable.h"
#include "Projects/ProjectUserProjectVc.h"
#include "Projects/conferenceProjectDetail.h"
#include "Projects/followProjectVC.h"
#include "Projects/projectDetailsVC.h"

// What the projects screens keep private and their tests read: one friend
// per screen, each member the screen's own of the same name.

struct followProjectVCTestAccess {
    static long number(const followProjectVC& s) { return s.number(); }
    static ui::View* emptyBox(const followProjectVC& s) { return s.emptyBox(); }
};

struct ProjectUserProjectVcTestAccess {
    // pmd stays null until a reply carrying a project has been applied, and the tests check it
    // both before and after a load.
    static const std::shared_ptr<const projectDetailsMd>& pmd(const ProjectUserProjectVc& s) { return s.pmd(); }
};

struct conferenceProjectDetailTestAccess {
    static const std::shared_ptr<const projectDetailsMd>& pmd(const conferenceProjectDetail& s) { return s.pmd(); }
    static const std::string& projectid(const conferenceProjectDetail& s) { return s.projectid(); }
};

struct projectDetailsVCTestAccess {
    static const std::shared_ptr<const projectDetailsMd>& pmd(const projectDetailsVC& s) { return s.pmd(); }
    static const std::string& myid(const projectDetailsVC& s) { return s.myid(); }
    static bool search(const projectDetailsVC& s) { return s.search(); }
    static long vc(const projectDetailsVC& s) { return s.vc(); }
    static bool isCollected(const projectDetailsVC& s) { return s.isCollected(); }
    // Exposes the table object itself, so tests can pass it on to ProjectDetailTableTestAccess.
    static const ProjectDetailTable& detailTable(const projectDetailsVC& s) { return s.detailTable(); }
};

struct ProjectDetailTableTestAccess {
    static const std::vector<projectMember>& members(const ProjectDetailTable& t) { return t.members(); }
    static long number(const ProjectDetailTable& t) { return t.number(); }
};
