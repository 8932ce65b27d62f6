#pragma once
#include <optional>
#include <string>
#include <vector>

// The business plans a user downloaded: the user default "%@BP" (the uid
// followed by BP) holds an array of the projects' names, in the order the
// downloads ended, and each plan lies in the documents folder under its local
// name. Two projects with the same name count as one plan.
namespace businessPlanFiles {

// "%@%@.%@": the uid, the project's name and the text after the last "." of
// the plan's address (the whole address when it holds none). "/" and "\"
// become "_" and leading dots go, so the file stays a plain name inside the
// documents folder; nullopt when nothing is left of it.
std::optional<std::string> localName(const std::string& uid, const std::string& projectName, const std::string& bpUrl);

// The user default's key: "7BP" for uid 7.
std::string listKey(const std::string& uid);
// The names in the stored list (no list: none; entries that are no text are skipped).
std::vector<std::string> downloadedPlans(const std::string& uid);
bool isDownloaded(const std::string& uid, const std::string& projectName);
// Adds the name at the end of the list (starting one when there is none),
// unless it is there already.
void recordDownloaded(const std::string& uid, const std::string& projectName);

} // namespace businessPlanFiles
