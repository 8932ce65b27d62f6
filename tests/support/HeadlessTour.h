#pragma once
#include <string>
#include <utility>
#include <vector>

// The real application, headless, playing a tour: `lanjing --headless --tour`
// as a child process with the data folder `home`, the API server at
// `apiBase` (the map service follows it) and `environment` added, its log
// read back into `log`. The tour file and its screenshots live in a folder
// beside `home`, removed afterwards. Returns the process's exit status (-1
// when it did not exit).
int playHeadlessTour(const std::string& home, const std::string& apiBase, const std::string& tour, std::string& log,
                     const std::vector<std::pair<std::string, std::string>>& environment = {});
