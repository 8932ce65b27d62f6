/*
 * Caches the user unarchived from "USER" and tells the person when writing it fails. The cache is
 * read again on the next current() after the defaults report a change to "USER", after the data
 * root's generation moves, or after a process reset, which drops the observer and the cache
 * through forget(). store() and remove() pass their result through noteWrite(), which shows a
 * message only on the first failure of a run.
 */
#include "Core/StoredUser.h"

#include "Core/MSCoding.h"
#include "Core/helperTool.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WriteFailure.h"

namespace {

constexpr const char* kUserKey = "USER";

} // namespace

StoredUser& StoredUser::shared()
{
    static StoredUser storedUser;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("stored user", [] { storedUser.forget(); });
    return storedUser;
}

void StoredUser::forget()
{
    // The notification centre may be reset with everything else; observing
    // starts again, on the centre then in use, with the next read.
    m_observation.reset();
    m_observing = false;
    m_user.reset();
    m_changed = true;
    m_writesFailing = false;
}

std::shared_ptr<const personLog> StoredUser::current()
{
    // The observer is added on the first read, and m_changed is set so that this read loads the
    // archive.
    if (!m_observing) {
        fnd::UserDefaults* defaults = &fnd::UserDefaults::standard();
        m_observation = fnd::NotificationCenter::defaultCenter().addObserver(
            fnd::kUserDefaultsDidChange, defaults, [this](const fnd::Notification& notification) {
                if (fnd::displayText(fnd::at(notification.userInfo, "key")) == kUserKey)
                    m_changed = true;
            });
        m_observing = true;
        m_changed = true;
    }
    const uint64_t rootGeneration = fnd::Paths::rootGeneration();
    // exchange clears the flag as it reads it, so a change signalled from another thread after
    // this point still forces the next read.
    if (!m_changed.exchange(false) && rootGeneration == m_rootGeneration)
        return m_user;
    m_rootGeneration = rootGeneration;
    // Dropped before reading, so a missing or unreadable archive leaves nullptr cached until the
    // next change.
    m_user.reset();
    fnd::Value archive = fnd::UserDefaults::standard().objectForKey(kUserKey);
    if (archive.is_null())
        return nullptr;
    m_user = MSCoding::unarchivedObject<personLog>(archive);
    if (!m_user)
        fnd::log("the stored user cannot be read; reading as signed out");
    return m_user;
}

void StoredUser::store(const personLog& user)
{
    noteWrite(fnd::UserDefaults::standard().setObject(MSCoding::archivedValue(user), kUserKey));
}

void StoredUser::remove()
{
    noteWrite(fnd::UserDefaults::standard().removeObjectForKey(kUserKey));
}

void StoredUser::noteWrite(bool written)
{
    if (!written && !m_writesFailing)
        helperTool::showMessage(fnd::writeFailureUnder(fnd::Paths::preferences()) == fnd::WriteFailure::NotWritable
                                    ? kStorageNotWritableText
                                    : kStorageFullText);
    m_writesFailing = !written;
}
