#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Foundation/NotificationCenter.h"

class personLog;

// The user archived under the user default "USER", unarchived once and kept
// until the defaults report a change of "USER" or the data folder changes.
// ZVUser::getPersonDetail() and the API client read the stored user here, so
// the archive is read once per change rather than once per request.
// Main thread only; the defaults may be written on any thread.
class StoredUser {
public:
    static StoredUser& shared();

    // The stored user, shared and never changed (readers who change the user
    // take a copy); nullptr when nobody is stored or the archive cannot be
    // read, which is logged once per change.
    std::shared_ptr<const personLog> current();

private:
    StoredUser() = default;
    void forget();

    // Set from whatever thread wrote "USER"; read before the kept user is used.
    std::atomic<bool> m_changed {true};
    fnd::ObserverToken m_observation;
    bool m_observing = false;
    uint64_t m_rootGeneration = 0;
    std::shared_ptr<const personLog> m_user;
};
