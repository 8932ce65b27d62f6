#pragma once
#include <cstdint>
#include <functional>
#include "support/FrameMeter.h"
#include "support/ProcessFigures.h"
#include "hostile/HostileCorpus.h"
#include "hostile/HostileScreen.h"

// One hostile run: a fresh world in which `action` of `screen` is answered
// with `entry` (by the scripted API server, or by the scripted fetcher for a
// fetched action; what else reach() needs it answers itself), reach() played,
// time moved past the request time-out, and then, as gtest failures:
//   - in the release build, a frame took more of the main thread's CPU time
//     than the frame bound allows (see FrameMeter: a step or an instant's
//     timers, the tasks they queued and the drawing after them; the scripted
//     servers' work and the background queues' tasks are left out);
//   - an alert had a button off the screen or out of a finger's reach, or
//     did not close when its button was tapped;
//   - an activity indicator or a refresh header still ran, or a request had
//     not settled (its screen's gate still closed), after the time-out;
//   - "USER" changed, unless the action says the reply may change it (or, for
//     a screen that stores before it sends, differs from World::userToKeep());
//   - reach() never sent the action.
// A crash or a sanitizer report ends the program, which fails too.
namespace hostile {

// The frame bound. A frame's time is judged against the same run with an
// ordinary reply (the action's first valid one), measured in this process
// just after, so that what a slower or busier machine stretches stretches
// both: the slowest frame may take kFrameRatio times the ordinary run's
// slowest, and a frame under kFrameFloorMs is never judged. A page of 10,000
// rows, read and counted but laid out only where it shows, costs about ten
// times an ordinary page's frame; a screen that laid out a megabyte of text,
// or every row, would cost hundreds of times. What a large reply costs on
// this machine is bench/'s to measure (bench_replies, bench_hugereplies).
// Instrumented code runs several times slower and unevenly, so the
// sanitizer build judges no frames: there the run checks everything else.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgesFrames = false;
#else
constexpr bool kJudgesFrames = true;
#endif
constexpr double kFrameFloorMs = 50;
constexpr double kFrameRatio = 20;

// Loads the fonts, which the process's first frame would otherwise pay for
// whatever text it shows, and keeps the worlds' data folders in memory where
// the machine has a memory file system (every launch writes its folder, each
// write flushed to the disk: thousands of flushes would be most of the run).
// Once, before the runs.
void warmUp();

// The memory a run may take is judged only outside the sanitizer build,
// which keeps freed memory aside for a while to catch late uses: its peaks
// tell nothing of the application's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgesMemory = false;
#else
constexpr bool kJudgesMemory = true;
#endif

// Plays `attemptRun` (a run in a fresh world, giving its slowest frame) and,
// when that frame passed kFrameFloorMs, `ordinaryRun` (the same run with an
// ordinary reply): fails when the frame passed the bound that gives in it and
// in two more pairs of runs, the machine's other work stretching one run now
// and then while a slow reply is slow every time. Gives the slowest frame of
// the last run.
FrameMeter::Frame judgeFrames(const std::function<FrameMeter::Frame()>& attemptRun,
                              const std::function<FrameMeter::Frame()>& ordinaryRun);
// Fails when the process's peak resident memory grew since `memory` was made
// by more than a reply up to `replyCap` may add to it (where kJudgesMemory);
// gives the growth in MB.
double expectMemoryWithin(const processFigures::PeakGrowth& memory, uint64_t replyCap);

void run(const Screen& screen, const Action& action, const Entry& entry);
// A screen without actions: reached, drawn and checked once.
void run(const Screen& screen);

} // namespace hostile
