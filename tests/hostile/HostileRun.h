#pragma once
#include "hostile/HostileCorpus.h"
#include "hostile/HostileScreen.h"

// One hostile run: a fresh world in which `action` of `screen` is answered
// with `entry` (the screen's other actions with their first valid reply),
// reach() played, time moved past the request time-out, and then, as
// gtest failures:
//   - a frame drawn by the renderer took more than kFrameBudgetMs of CPU;
//   - an alert had a button off the screen or out of a finger's reach, or
//     did not close when its button was tapped;
//   - an activity indicator or a refresh header still ran, or a request had
//     not settled (its screen's gate still closed), after the time-out;
//   - "USER" changed, unless the action says the reply may change it;
//   - reach() never sent the action.
// A crash or a sanitizer report ends the program, which fails too.
namespace hostile {

// Generous (a frame's own budget is 16.7 ms): it checks the run, not speed.
// Instrumented code runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFrameBudgetMs = 400;
#else
constexpr double kFrameBudgetMs = 100;
#endif

// Loads the fonts, which the process's first frame would otherwise pay for
// whatever text it shows. Once, before the runs.
void warmUp();

void run(const Screen& screen, const Action& action, const Entry& entry);
// A screen without actions: reached, drawn and checked once.
void run(const Screen& screen);

} // namespace hostile
