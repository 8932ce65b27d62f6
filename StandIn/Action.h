#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DemoState.h"
#include "Protocol/DispatchRequest.h"

// One call of an action: the deciphered request, the state it may change and
// the uploaded "file" part, if any. The helpers refuse through ActionError,
// which the dispatcher turns into {"retCode": 0, "msg": ...}.
struct ActionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const std::string& message);

struct ActionCall {
    const DispatchRequest& request;
    DemoState& state;
    const std::optional<Upload>& file;
    int64_t nowMs;

    // The entry's value; refuses when the request lacks the entry.
    const std::string& entry(std::string_view key) const;
    // The entry's value, or the empty text when absent.
    std::string optionalEntry(std::string_view key) const;
    // "pageNo" as a page number from 1; a missing or odd value asks for page 1.
    long pageNo() const;
    // The signed-in user named by "uid"; refuses when there is none.
    fnd::Value& caller() const;
    // As caller(), and refuses unless the user is an investor (roleId 1 or 3)
    // or the project side (roleId 2) respectively.
    fnd::Value& investor() const;
    fnd::Value& projectSide() const;
};

using Action = std::function<fnd::Value(ActionCall&)>;
using ActionTable = std::map<std::string, Action, std::less<>>;

// One function per area adds that area's actions under their action paths.
void addUserActions(ActionTable& table);
void addProjectActions(ActionTable& table);
void addCollectionActions(ActionTable& table);
void addMeetingActions(ActionTable& table);
void addMessageActions(ActionTable& table);
