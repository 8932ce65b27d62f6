#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Value.h"
#include "KeptUploads.h"

// Everything the stand-in server knows, seeded from the demo file and changed by
// the actions. Not thread-safe: the dispatcher lets actions that only read it
// run side by side and one that changes it run alone.
struct DemoState {
    // Reads the demo file, replacing "{base}" in every text with `base` so that
    // picture and page addresses point at this server, and turns the file's
    // relative days ("daysFromToday", "daysAgo") into times around `nowMs`.
    // Gives the problem as text, or nullopt when the file was taken.
    [[nodiscard]] std::optional<std::string> load(const std::string& path, const std::string& base, int64_t nowMs);

    fnd::Value* userByUid(std::string_view uid);
    const fnd::Value* userByUid(std::string_view uid) const;
    fnd::Value* userByAccount(std::string_view account);
    const fnd::Value* userByAccount(std::string_view account) const;
    fnd::Value* projectById(std::string_view id);
    const fnd::Value* projectById(std::string_view id) const;
    // The first project whose owner ("uid") is `uid`.
    fnd::Value* projectOwnedBy(std::string_view uid);
    const fnd::Value* projectOwnedBy(std::string_view uid) const;
    fnd::Value* meetingById(std::string_view id);
    const fnd::Value* meetingById(std::string_view id) const;
    // A fresh id with the given prefix, unused by the demo file.
    std::string newId(std::string_view prefix);
    // Adds a system message for the one user `uid` to the messages of its
    // role's `type` (1 investor, 2 project side), first, since it is the newest.
    void addMessage(long type, const std::string& uid, const std::string& title, const std::string& detail,
                    int64_t nowMs);

    std::string base;
    fnd::Value users = fnd::Value::array();
    fnd::Value projects = fnd::Value::array(); // newest first
    fnd::Value banners = fnd::Value::array();
    fnd::Value dicts = fnd::Value::array();
    fnd::Value huanxinVO = fnd::Value::object();
    fnd::Value version = fnd::Value::object();
    fnd::Value advisers = fnd::Value::array();
    fnd::Value meetings = fnd::Value::array();
    fnd::Value messages = fnd::Value::array();      // newest first; one with a "uid" is for that user alone
    fnd::Value offeredDays = fnd::Value::object();  // owner uid -> [{meetingDate, city, cityId, timeFlag}]
    long offeredWindowDays = 20;
    fnd::Value favorites = fnd::Value::object();    // uid -> preference record
    fnd::Value collections = fnd::Value::object();  // uid -> [{projectId, collectionId}], newest first
    fnd::Value notInterested = fnd::Value::object(); // uid -> [projectId]
    fnd::Value feedback = fnd::Value::array();
    fnd::Value places = fnd::Value::object();       // address -> "lng,lat"
    KeptUploads uploads;
    // Sends the push channel's custom message {title, content} to the devices
    // signed in under a push alias; unset, nothing is sent. Actions call it
    // with the state's lock held, so it must not wait.
    std::function<void(const std::string& alias, const fnd::Value& message)> pushToSignedIn;

private:
    std::optional<std::string> take(fnd::Value demo, const std::string& path, const std::string& baseAddress,
                                    int64_t nowMs);

    long m_lastId = 90000;
};
