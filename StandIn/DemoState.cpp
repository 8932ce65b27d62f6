/*
 * Loads the demo data that the actions serve: load reads the main JSON object, merges fragment
 * files from the sibling ".d" folder in name order, then take copies each required part into its
 * member and turns relative day counts into absolute millisecond strings from China-local today.
 * Both report a problem as text and return nullopt on success, and JSON library exceptions thrown
 * in take are caught by load. The lookups return the first item whose key's text form matches, and
 * the changing ones reuse the reading ones. newId and addMessage let actions extend the state
 * later.
 */
#include "DemoState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "ChinaTime.h"

namespace {

void replaceBase(fnd::Value& value, const std::string& base)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // The search resumes after the inserted base, so a base that itself contains "{base}" is
        // not expanded again; 6 is the length of "{base}".
        for (size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
            text.replace(at, 6, base);
        value = text;
    } else if (value.is_structured()) {
        // Recurses into arrays and object values; object keys are left as they are.
        for (auto& child : value)
            replaceBase(child, base);
    }
}

// Day counts in the data file reach at most a century either way from today;
// further is a mistake in the file, and the time it gives would not fit.
constexpr long kMostDays = 36500;

// The days `item` gives under `key` (0 when absent), or nullopt with `problem`
// naming `entry` and the count when it lies beyond kMostDays.
std::optional<long> daysOf(const fnd::Value& item, const char* key, const std::string& entry, std::string& problem)
{
    const fnd::Value& value = fnd::at(item, key);
    const long days = fnd::intValue(value);
    // E.g. 36500 passes, but 36501 sets `problem` to name the entry and the count.
    if (days >= -kMostDays && days <= kMostDays)
        return days;
    problem = entry + ": \"" + key + "\" is " + fnd::textForm(value) + ", more than " + std::to_string(kMostDays)
        + " days from today";
    return std::nullopt;
}

// Milliseconds of "clock" (default 10:00) on the day `days` after today.
int64_t dayAndClock(const fnd::Value& item, int64_t today, long days)
{
    // A missing or unreadable clock means 600 minutes; e.g. days -2 with "09:30" gives today minus
    // 2 days plus 570 minutes.
    auto minutes = chinaTime::parseClock(fnd::textForm(fnd::at(item, "clock"))).value_or(10 * 60);
    return today + days * chinaTime::kDayMs + minutes * 60 * 1000;
}

const char* statusWords(long status)
{
    // Codes with no words give an empty string.
    switch (status) {
    case 1: return "待确认";
    case 2: return "已确认";
    case 4: return "已取消";
    case 5: return "待反馈";
    case 6: return "保持跟进";
    case 7: return "不跟进";
    default: return "";
    }
}

const fnd::Value* findBy(const fnd::Value& list, std::string_view key, std::string_view wanted)
{
    for (const auto& item : list) {
        // Compared as text, so a number 5 and the string "5" match.
        if (fnd::textForm(fnd::at(item, key)) == wanted)
            return &item;
    }
    return nullptr;
}

std::optional<fnd::Value> readObject(const std::string& path, std::string& problem)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = fnd::parseJSON(text.str());
    // Files that parse to arrays or plain values count as unusable.
    if (!parsed || !parsed->is_object()) {
        problem = path + " is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

// A fragment's lists go after the demo file's, its objects' keys join theirs
// (a fragment's key replaces the same key).
void mergeFragment(fnd::Value& demo, const fnd::Value& fragment)
{
    for (const auto& [key, value] : fragment.items()) {
        fnd::Value& target = demo[key];
        // Lists append, objects merge one level deep, and anything else replaces the demo file's
        // value.
        if (target.is_array() && value.is_array())
            target.insert(target.end(), value.begin(), value.end());
        else if (target.is_object() && value.is_object())
            for (const auto& [innerKey, inner] : value.items())
                target[innerKey] = inner;
        else
            target = value;
    }
}

// The fragments in the folder "<demo file without .json>.d", in name order.
std::vector<std::string> fragmentPaths(const std::string& path)
{
    // E.g. "demo.json" gives the folder "demo.d".
    std::filesystem::path folder = std::filesystem::path(path).replace_extension(".d");
    std::vector<std::string> paths;
    std::error_code error;
    // The error_code form means a missing folder just yields no fragments instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            paths.push_back(entry.path().string());
    // Sorting the full paths, which share a folder, gives name order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

std::optional<std::string> DemoState::load(const std::string& path, const std::string& baseAddress, int64_t nowMs)
{
    std::string problem;
    std::optional<fnd::Value> demo = readObject(path, problem);
    if (!demo)
        return problem;
    // Each part of the application keeps its own demo data in a fragment.
    for (const std::string& fragmentPath : fragmentPaths(path)) {
        std::optional<fnd::Value> fragment = readObject(fragmentPath, problem);
        // The first unreadable fragment ends the load with its problem.
        if (!fragment)
            return problem;
        mergeFragment(*demo, *fragment);
    }
    // A value of the wrong kind deep inside the file makes the JSON library
    // throw; that is reported like any other unusable file.
    try {
        return take(*demo, path, baseAddress, nowMs);
    } catch (const std::exception& fault) {
        return path + ": " + fault.what();
    }
}

std::optional<std::string> DemoState::take(fnd::Value demo, const std::string& path, const std::string& baseAddress,
                                           int64_t nowMs)
{
    base = baseAddress;
    // Done before the parts are copied, so every string in every part has the base.
    replaceBase(demo, base);

    struct Part { const char* key; fnd::Value* target; bool isArray; };
    const Part parts[] = {
        {"users", &users, true}, {"projects", &projects, true}, {"banners", &banners, true},
        {"dicts", &dicts, true}, {"advisers", &advisers, true}, {"meetings", &meetings, true},
        {"messages", &messages, true}, {"huanxinVO", &huanxinVO, false}, {"version", &version, false},
        {"favorites", &favorites, false}, {"collections", &collections, false},
        {"places", &places, false},
    };
    for (const Part& part : parts) {
        const fnd::Value& value = fnd::at(demo, part.key);
        // An absent key fails like a value of the wrong kind.
        if (part.isArray ? !value.is_array() : !value.is_object())
            return std::string(path) + ": \"" + part.key + "\" must be " + (part.isArray ? "a list" : "an object");
        *part.target = value;
    }

    // All day counts are measured from China-local midnight of nowMs.
    int64_t today = chinaTime::midnightOf(nowMs);
    std::string problem;
    auto refused = [&path, &problem] { return path + ": " + problem; };
    size_t adviserIndex = 0;
    for (auto& meeting : meetings) {
        const std::optional<long> days =
            daysOf(meeting, "daysFromToday", "meeting \"" + fnd::textForm(fnd::at(meeting, "id")) + "\"", problem);
        if (!days)
            return refused();
        // Stored as decimal text of milliseconds; the relative fields are erased once used.
        meeting["meetingTime"] = std::to_string(dayAndClock(meeting, today, *days));
        meeting.erase("daysFromToday");
        meeting.erase("clock");
        if (!meeting.contains("statusStr"))
            meeting["statusStr"] = statusWords(fnd::intValue(fnd::at(meeting, "status")));
        // Advisers are handed out in turn only to meetings lacking "faName"; e.g. with 3 advisers
        // such meetings get advisers 0, 1, 2, 0.
        if (!advisers.empty() && !meeting.contains("faName")) {
            const auto& adviser = advisers[adviserIndex++ % advisers.size()];
            meeting["faName"] = fnd::at(adviser, "faName");
            meeting["faPhone"] = fnd::at(adviser, "faPhone");
        }
    }
    for (size_t index = 0; index < messages.size(); ++index) {
        fnd::Value& message = messages[index];
        const std::string entry =
            "message " + std::to_string(index) + " (\"" + fnd::displayText(fnd::at(message, "messageTitle")) + "\")";
        const std::optional<long> daysAgo = daysOf(message, "daysAgo", entry, problem);
        if (!daysAgo)
            return refused();
        // A message of today whose clock has not come yet (early in the day,
        // China time) is dated just before now: no message comes from the future.
        message["createTime"] = std::to_string(std::min(dayAndClock(message, today, -*daysAgo), nowMs - 1));
        message.erase("daysAgo");
        message.erase("clock");
    }
    // Newest first; the stable sort keeps file order among equal times.
    std::stable_sort(messages.begin(), messages.end(), [](const fnd::Value& a, const fnd::Value& b) {
        return fnd::intValue(fnd::at(a, "createTime")) > fnd::intValue(fnd::at(b, "createTime"));
    });

    // Offered days: an owner's own list, or the shared "default" one, in the
    // city of the owner's project unless the day names its own.
    const fnd::Value& offered = fnd::at(demo, "offeredDays");
    const std::optional<long> window = daysOf(offered, "windowDays", "\"offeredDays\"", problem);
    if (!window)
        return refused();
    // A missing windowDays reads 0 and is raised to 1.
    offeredWindowDays = std::max(1L, *window);
    for (const auto& project : projects) {
        std::string owner = fnd::textForm(fnd::at(project, "uid"));
        // An owner with several projects takes the city from the first one only.
        if (offeredDays.contains(owner))
            continue;
        const fnd::Value& own = fnd::at(offered, owner);
        // The owner's own entry is used only when it is a list; anything else falls back to
        // "default".
        const std::string listName = own.is_array() ? owner : "default";
        const fnd::Value& listed = fnd::at(offered, listName);
        // A missing or non-list entry gives the owner no offered days.
        const size_t dayCount = listed.is_array() ? listed.size() : 0;
        fnd::Value list = fnd::Value::array();
        for (size_t index = 0; index < dayCount; ++index) {
            const fnd::Value& day = listed[index];
            const std::optional<long> fromToday =
                daysOf(day, "daysFromToday", "\"offeredDays\" \"" + listName + "\" day " + std::to_string(index), problem);
            if (!fromToday)
                return refused();
            fnd::Value entry;
            // A day is its China midnight, with no clock.
            entry["meetingDate"] = std::to_string(today + *fromToday * chinaTime::kDayMs);
            entry["city"] = day.contains("city") ? day["city"] : fnd::at(project, "city");
            entry["cityId"] = day.contains("cityId") ? day["cityId"] : fnd::at(project, "cityId");
            entry["timeFlag"] = fnd::displayText(fnd::at(day, "timeFlag"));
            list.push_back(std::move(entry));
        }
        offeredDays[owner] = std::move(list);
    }
    return std::nullopt;
}

const fnd::Value* DemoState::userByUid(std::string_view uid) const
{
    // An empty key finds nothing rather than an item whose field is empty.
    return uid.empty() ? nullptr : findBy(users, "uid", uid);
}

const fnd::Value* DemoState::userByAccount(std::string_view account) const
{
    return account.empty() ? nullptr : findBy(users, "account", account);
}

const fnd::Value* DemoState::projectById(std::string_view id) const
{
    return id.empty() ? nullptr : findBy(projects, "id", id);
}

const fnd::Value* DemoState::projectOwnedBy(std::string_view uid) const
{
    return uid.empty() ? nullptr : findBy(projects, "uid", uid);
}

const fnd::Value* DemoState::meetingById(std::string_view id) const
{
    return id.empty() ? nullptr : findBy(meetings, "id", id);
}

// The changing forms find through the reading ones; the state itself is not const.
fnd::Value* DemoState::userByUid(std::string_view uid)
{
    return const_cast<fnd::Value*>(std::as_const(*this).userByUid(uid));
}

fnd::Value* DemoState::userByAccount(std::string_view account)
{
    return const_cast<fnd::Value*>(std::as_const(*this).userByAccount(account));
}

fnd::Value* DemoState::projectById(std::string_view id)
{
    return const_cast<fnd::Value*>(std::as_const(*this).projectById(id));
}

fnd::Value* DemoState::projectOwnedBy(std::string_view uid)
{
    return const_cast<fnd::Value*>(std::as_const(*this).projectOwnedBy(uid));
}

fnd::Value* DemoState::meetingById(std::string_view id)
{
    return const_cast<fnd::Value*>(std::as_const(*this).meetingById(id));
}

std::string DemoState::newId(std::string_view prefix)
{
    // E.g. "c" gives "c1", then "c2"; the counter belongs to this state.
    return std::string(prefix) + std::to_string(++m_lastId);
}

void DemoState::addMessage(long type, const std::string& uid, const std::string& title, const std::string& detail,
                           int64_t nowMs)
{
    fnd::Value message {{"type", type},
                        {"uid", uid},
                        {"messageTitle", title},
                        {"messageDetail", detail},
                        {"createTime", std::to_string(nowMs)}};
    // Put at the front, matching the newest-first order take sorts messages into.
    messages.insert(messages.begin(), std::move(message));
}
