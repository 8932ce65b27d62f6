#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Foundation/Value.h"

// How a screen joins the hostile-reply run: it names the actions it sends
// (with a valid reply of each, which the corpus poisons) and how a person gets
// to it and makes it send one. Each subsystem keeps its screens in one file,
// tests/hostile/<Subsystem>Screens.cpp, and joins them when the program starts:
//
//   namespace {
//   const bool joined = hostile::join({
//       {"search results", {{"/project/query.json", {kOnePageOfProjects}}},
//        [](hostile::World& world, const std::string&) {
//            world.launchSignedIn(1);
//            world.step(world.driver().tap("搜索"));
//            world.step(world.driver().type("searchField", "医疗"));
//            world.step(world.driver().pressReturn("searchField"));
//        }},
//   });
//   } // namespace
//
// Every action of every screen is then answered with every corpus entry, each
// run in a fresh world. Replies reach() needs on its way come from
// world.answer(action, body).
namespace hostile {

class World;

struct Action {
    std::string path;
    // Valid replies of the action; each is sent as it is and in its poisoned forms.
    std::vector<std::string> successReplies;
    // The replies that may change the stored user; every other reply must leave
    // "USER" byte for byte as it was when the request went out.
    std::function<bool(const fnd::Value& reply)> mayStoreUser = {};
};

struct Screen {
    std::string name;
    // What the screen sends; none for a screen that only shows (it is still
    // reached, drawn and checked once).
    std::vector<Action> actions;
    // From a fresh world: everything a person does to reach the screen and
    // make it send `action` (the empty text for a screen without actions).
    std::function<void(World& world, const std::string& action)> reach;
};

// Adds screens to the run; call it from a namespace-scope initialiser.
bool join(std::vector<Screen> screens);
// Every screen joined, in the order joined.
const std::vector<Screen>& joinedScreens();

} // namespace hostile
