/*
 * Keeps, for each user, the list of downloaded plan names in user defaults, and builds the local
 * file name of each plan. Membership is an exact string match against that list, so
 * recordDownloaded adds a name only once and leaves entries that are not text in place.
 */
#include "Projects/BusinessPlanFiles.h"

#include <algorithm>
#include "Foundation/UserDefaults.h"
#include "Foundation/Value.h"

namespace businessPlanFiles {

std::optional<std::string> localName(const std::string& uid, const std::string& projectName, const std::string& bpUrl)
{
    // Example: uid "7", project "A" and an address ending "/a.pdf" give "7A.pdf". An address
    // without a dot is appended whole, and its slashes are then replaced.
    const size_t dot = bpUrl.rfind('.');
    std::string name = uid + projectName + "." + (dot == std::string::npos ? bpUrl : bpUrl.substr(dot + 1));
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    // If the name is all dots, find_first_not_of gives npos and erase removes everything, which
    // leads to nullopt.
    name.erase(0, name.find_first_not_of('.'));
    if (name.empty())
        return std::nullopt;
    return name;
}

std::string listKey(const std::string& uid)
{
    return uid + "BP";
}

std::vector<std::string> downloadedPlans(const std::string& uid)
{
    std::vector<std::string> names;
    for (const fnd::Value& entry : fnd::UserDefaults::standard().arrayForKey(listKey(uid))) {
        if (entry.is_string())
            names.push_back(entry.get<std::string>());
    }
    return names;
}

bool isDownloaded(const std::string& uid, const std::string& projectName)
{
    const std::vector<std::string> names = downloadedPlans(uid);
    return std::find(names.begin(), names.end(), projectName) != names.end();
}

void recordDownloaded(const std::string& uid, const std::string& projectName)
{
    if (isDownloaded(uid, projectName))
        return;
    // The raw list is read again rather than the filtered names, so stored entries that are not
    // text survive the rewrite.
    fnd::Value list = fnd::UserDefaults::standard().arrayForKey(listKey(uid));
    if (!list.is_array())
        list = fnd::Value::array();
    list.push_back(projectName);
    fnd::UserDefaults::standard().setObject(list, listKey(uid));
}

} // namespace businessPlanFiles
