#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include "Foundation/NotificationCenter.h"

class personLog;

// A parameter the API client adds to a request, kept in the escaped form the
// request text writes (RequestText::escapedEntry).
struct AddedParameter {
    std::string key;
    std::string escapedValue;
};
using AddedParameters = std::vector<AddedParameter>;

// The parameters the API client adds to requests, worked out once and kept
// between requests:
//   device  "clientType", "version", "clientId", "appVersion", "mac", "model":
//           again after reachability reports a change (the interface that
//           gives "mac" may have changed with the network);
//   user    "uid", "account", "roleId" of the stored user: again when
//           StoredUser reads a new user after "USER" changed.
// Main thread only.
class RequestParameters {
public:
    static RequestParameters& shared();

    const AddedParameters& device();
    // nullptr while nobody is stored.
    const AddedParameters* user();

private:
    RequestParameters() = default;
    void forget();

    // Set on the main thread by the reachability notification.
    bool m_deviceChanged = true;
    bool m_observing = false;
    fnd::ObserverToken m_observation;
    AddedParameters m_device;
    // The user the parameters were taken from; a new object after every change.
    std::shared_ptr<const personLog> m_userSource;
    AddedParameters m_user;
};
