#pragma once
#include <functional>
#include <optional>
#include <string>

// Figures that need a process of their own, such as the first visit of a
// screen: the bench program starts itself again to run one named task, which
// prints its figures on standard output and exits.
//
//   const bool registered = addFreshProcessTask("visit-chat", [] { std::puts("12.5"); return 0; });
//   std::optional<std::string> printed = runInFreshProcess("visit-chat");

// Registers `task` under `name`; call it at namespace scope, before main runs.
bool addFreshProcessTask(const std::string& name, std::function<int()> task);

// Starts this program again to run the task `name` alone, waits for it and
// returns what it printed on standard output; nullopt when it could not be
// started or did not exit with status 0.
std::optional<std::string> runInFreshProcess(const std::string& name);

// For the bench main: when this process was started to run a task, runs it
// and returns its exit status (1 for an unknown task); otherwise nullopt.
std::optional<int> runRequestedTask();
