#pragma once
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

// The real application, headless, playing a tour: `lanjing --headless --tour`
// as a child process with the data folder `home`, the API server at
// `apiBase` (the messaging and map services follow it) and `environment`
// added. The tour file, the application's log and its screenshots live in a
// folder beside `home`, removed when the tour is finished.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts the application on `tour` and returns at once, for a test that acts
// on the stand-in while the application runs.
struct RunningTour {
    pid_t process = -1;
    std::string work; // the folder beside `home`
};
RunningTour startHeadlessTour(const std::string& home, const std::string& apiBase, const std::string& tour,
                              const Environment& environment = {});
// Waits for the application to end; its exit status (-1 when it did not
// exit) and its log in `log`.
int finishHeadlessTour(const RunningTour& running, std::string& log);

// Both at once.
int playHeadlessTour(const std::string& home, const std::string& apiBase, const std::string& tour, std::string& log,
                     const Environment& environment = {});

// The steps of a first launch: through the guide, then sign-in with `phone`
// and the SMS code 1234, until the tab bar shows "我的".
std::string firstSignInTour(const std::string& phone);
