#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "DemoState.h"
#include "Protocol/DispatchRequest.h"

// One call of an action: the deciphered request, the state it may read or
// change and the uploaded "file" part, if any. The helpers refuse through
// ActionError, which the dispatcher turns into {"retCode": 0, "msg": ...}.
struct ActionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const std::string& message);

// What every call reads of its request.
struct RequestEntries {
    const DispatchRequest& request;

    // The entry's value; refuses when the request lacks the entry.
    const std::string& entry(std::string_view key) const;
    // The entry's value, or the empty text when absent.
    std::string optionalEntry(std::string_view key) const;
    // "pageNo" as a page number from 1; a missing or odd value asks for page 1.
    long pageNo() const;
};

// `State` is DemoState for a call that may change the state and const
// DemoState for one that only reads it; the users it finds are as const.
template <typename State>
struct BasicCall : RequestEntries {
    using User = std::conditional_t<std::is_const_v<State>, const fnd::Value, fnd::Value>;

    State& state;
    const std::optional<Upload>& file;
    int64_t nowMs;

    // The signed-in user named by "uid"; refuses when there is none.
    User& caller() const;
    // As caller(), and refuses unless the user is an investor (roleId 1 or 3)
    // or the project side (roleId 2) respectively.
    User& investor() const;
    User& projectSide() const;
};

// A call that changes the state runs alone; calls that only read it run
// side by side. An action says which it is by the call it takes.
using ActionCall = BasicCall<DemoState>;
using ReadingCall = BasicCall<const DemoState>;

class Action {
public:
    using Writes = std::function<fnd::Value(ActionCall&)>;
    using Reads = std::function<fnd::Value(ReadingCall&)>;

    Action() = default;
    template <typename Function>
        requires std::is_invocable_r_v<fnd::Value, Function&, ActionCall&>
    Action(Function function) : m_writes(std::move(function)) { }
    template <typename Function>
        requires std::is_invocable_r_v<fnd::Value, Function&, ReadingCall&>
    Action(Function function) : m_reads(std::move(function)) { }

    bool onlyReads() const { return static_cast<bool>(m_reads); }
    fnd::Value operator()(ActionCall& call) const { return m_writes(call); }
    fnd::Value operator()(ReadingCall& call) const { return m_reads(call); }

private:
    Writes m_writes;
    Reads m_reads;
};

using ActionTable = std::map<std::string, Action, std::less<>>;

// One function per area adds that area's actions under their action paths.
void addUserActions(ActionTable& table);
void addProjectActions(ActionTable& table);
void addCollectionActions(ActionTable& table);
void addMeetingActions(ActionTable& table);
void addMessageActions(ActionTable& table);
