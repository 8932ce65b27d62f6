#include "Net/Reachability.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/ProcessReset.h"
#include "Net/SystemReachability.h"

namespace net {

namespace {

std::shared_ptr<Reachability>& installed()
{
    static std::shared_ptr<Reachability> reachability;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("reachability", [] { reachability.reset(); });
    return reachability;
}

} // namespace

std::shared_ptr<Reachability> Reachability::current()
{
    std::shared_ptr<Reachability>& reachability = installed();
    if (!reachability)
        reachability = std::make_shared<SystemReachability>();
    return reachability;
}

void Reachability::install(std::shared_ptr<Reachability> reachability)
{
    installed() = std::move(reachability);
}

void Reachability::notifyChange(NetworkStatus status)
{
    fnd::NotificationCenter::defaultCenter().post(kReachabilityDidChange, this,
                                                  fnd::Value {{"status", static_cast<int>(status)}});
    ChangeCallback callback = m_changeCallback;
    if (callback)
        callback(status);
}

} // namespace net
