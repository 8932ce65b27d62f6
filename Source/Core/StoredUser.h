#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Foundation/NotificationCenter.h"

class personLog;

// What the person is told when the data folder refuses a write: it has no
// room, or (a read-only home, where more room would not help) it takes no
// writes at all; the messages' history says so in its own words.
inline constexpr const char* kStorageFullText = "存储空间不足，部分数据未能保存";
inline constexpr const char* kStorageNotWritableText = "存储无法写入，部分数据未能保存";
inline constexpr const char* kChatHistoryNotSavedText = "聊天记录无法保存";

// The user archived under the user default "USER", unarchived once and kept
// until the defaults report a change of "USER" or the data folder changes.
// ZVUser::getPersonDetail() and the API client read the stored user here, so
// the archive is read once per change rather than once per request; sign-in,
// profile changes and sign-out write it here too.
// Main thread only; the defaults may be written on any thread.
class StoredUser {
public:
    static StoredUser& shared();

    // The stored user, shared and never changed (readers who change the user
    // take a copy); nullptr when nobody is stored or the archive cannot be
    // read, which is logged once per change.
    std::shared_ptr<const personLog> current();

    // Archives `user` under "USER", or removes it. When the file cannot be
    // written the change still holds for this session (the defaults keep it in
    // memory) and the person is told with a toast, kStorageFullText (or
    // kStorageNotWritableText when the folder takes no writes). Told once
    // per run of failed writes, not once per write: each later profile change
    // on a disk still full would repeat it; after a write that succeeds, the
    // next failure is told again.
    void store(const personLog& user);
    void remove();

private:
    StoredUser() = default;
    void forget();
    void noteWrite(bool written);

    // Set from whatever thread wrote "USER"; read before the kept user is used.
    std::atomic<bool> m_changed {true};
    fnd::ObserverToken m_observation;
    bool m_observing = false;
    uint64_t m_rootGeneration = 0;
    std::shared_ptr<const personLog> m_user;
    bool m_writesFailing = false;
};
