#pragma once
#include <optional>
#include <shared_mutex>
#include <string>

#include "Action.h"
#include "DemoState.h"
#include "RequestLog.h"

// The one dispatcher action of the API server: deciphers the form field "v",
// runs the named action on the state and answers by the reply convention.
// Requests arrive on the HTTP server's threads. Deciphering and reading the
// request take no lock; actions that only read the state hold it shared, so
// reads never wait on one another, and an action that changes it holds it alone.
class Dispatcher {
public:
    Dispatcher(DemoState& state, RequestLog& log);

    // `v` is absent when the form had no such field. Never throws: a request that
    // cannot be read, an unknown action, a missing entry or a fault inside an
    // action all give {"retCode": 0, "msg": ...}.
    fnd::Value handle(const std::optional<std::string>& v, const std::optional<Upload>& file);
    // A copy of an uploaded file, taken under the state's lock.
    std::optional<Upload> upload(const std::string& name);
    // Returns once every request taken so far is in the request log.
    void waitUntilLogged() { m_log.waitUntilWritten(); }

private:
    fnd::Value run(const std::optional<std::string>& v, const std::optional<Upload>& file);

    DemoState& m_state;
    RequestLog& m_log;
    const ActionTable m_actions;
    std::shared_mutex m_stateLock;
};
