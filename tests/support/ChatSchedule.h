#pragma once
#include <cstdint>
#include <string>

// One seeded schedule of faults played against the messaging client, over an
// in-process hub (tests/support/ChatHub.h) on a virtual clock, in the data
// folder Paths points at: the person types and taps resend marks, the
// partner writes, the service restarts (with the poll told or not), fails
// log-ins with an HTTP 500, takes log-ins whose sessions it forgets at once,
// is unreachable for a while, the disk fills and frees (the file-size limit),
// and the application is killed and launched again. Then every fault heals
// and what must always hold is checked:
//   - every message the service delivered is announced once, in order, read
//     back once in the history and in the store;
//   - every message typed is in the history and the store once, delivered
//     (the service keeps it once) or failed with its mark, and one tap on the
//     mark delivers it;
//   - the client never logs in or starts receiving more than a few times in
//     any ten seconds, whatever the service answers;
//   - with no sign-out and no relaunch the client receives and sends again.
// The same seed plays the same schedule.
struct ChatScheduleRun {
    // What broke first, with the schedule's last steps; empty when all held.
    std::string broken;
    long steps = 0;
    long typed = 0;
    long received = 0;
    long logIns = 0;
    long relaunches = 0;
};

ChatScheduleRun playChatSchedule(uint64_t seed, long steps);
