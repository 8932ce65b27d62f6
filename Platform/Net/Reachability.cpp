/*
 * Keeps the process's one current reachability in an installable slot, made as a
 * SystemReachability on first use, and lets subclasses report changes through notifyChange.
 */
#include "Net/Reachability.h"

#include "Foundation/Installed.h"
#include "Foundation/NotificationCenter.h"
#include "Net/SystemReachability.h"

namespace net {

namespace {

constinit fnd::Installed<Reachability> g_reachability{
    "reachability", []() -> std::shared_ptr<Reachability> { return std::make_shared<SystemReachability>(); }};

} // namespace

std::shared_ptr<Reachability> Reachability::current()
{
    return g_reachability.shared();
}

void Reachability::install(std::shared_ptr<Reachability> reachability)
{
    g_reachability.install(std::move(reachability));
}

void Reachability::notifyChange(NetworkStatus status)
{
    fnd::NotificationCenter::defaultCenter().post(kReachabilityDidChange, this,
                                                  fnd::Value {{"status", static_cast<int>(status)}});
    // Copied first, so the function stays alive even if the callback releases this object and its
    // member with it.
    ChangeCallback callback = m_changeCallback;
    if (callback)
        callback(status);
}

} // namespace net
