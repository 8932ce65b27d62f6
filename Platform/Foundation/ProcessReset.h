#pragma once
#include <functional>
#include <string>
#include <vector>

// How each process-wide service (a shared store, centre, cache or client, an
// installed seam) goes back to the state of a fresh process. A service
// registers its reset where it is first made, so only the services a process
// has used are reset; the test host calls resetAll() when a test ends, so no
// test sees what an earlier one left behind.
//
//   Analytics& Analytics::shared()
//   {
//       static Analytics analytics;
//       [[maybe_unused]] static const bool registered =
//           fnd::ProcessReset::add("analytics", [] { analytics = Analytics(); });
//       return analytics;
//   }
namespace fnd {

class ProcessReset {
public:
    // Registers `reset` under `name`; a later registration under the same name
    // replaces it. Any thread. Returns true, to initialise a static flag.
    static bool add(const std::string& name, std::function<void()> reset);

    // Runs every reset, in the order of first registration. Main thread only.
    // A reset may register another service; that one is reset by the next call.
    static void resetAll();

    // The registered names, in the order resetAll() runs them.
    static std::vector<std::string> names();
};

} // namespace fnd
