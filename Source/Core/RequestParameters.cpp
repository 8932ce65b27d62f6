/*
 * Keeps the escaped device and user parameters in one process-wide object. device() subscribes to
 * reachability changes on its first call and rebuilds the list when a change has been flagged.
 * user() rebuilds whenever StoredUser returns a different object. A process reset calls forget(),
 * so the next calls subscribe again and rebuild both lists.
 */
#include "Core/RequestParameters.h"

#include "Core/NetworkRequest.h"
#include "Core/RequestText.h"
#include "Core/StoredUser.h"
#include "Core/personLog.h"
#include "Foundation/Device.h"
#include "Foundation/ProcessReset.h"
#include "Net/Reachability.h"

namespace {

// Values are escaped once when a list is built, so each request only copies them.
AddedParameter escaped(const char* key, const std::string& value)
{
    return {key, RequestText::escapedEntry(value)};
}

} // namespace

RequestParameters& RequestParameters::shared()
{
    static RequestParameters parameters;
    // A function-local static initialises once, so the reset hook is registered a single time, on
    // the first call to shared().
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("request parameters", [] { parameters.forget(); });
    return parameters;
}

void RequestParameters::forget()
{
    // Observing starts again, on the notification centre then in use, with the next request.
    m_observation.reset();
    m_observing = false;
    m_deviceChanged = true;
    m_device.clear();
    // Clearing the source makes the next user() call rebuild its list even when StoredUser returns
    // the same object.
    m_userSource.reset();
    m_user.clear();
}

const AddedParameters& RequestParameters::device()
{
    if (!m_observing) {
        m_observation = fnd::NotificationCenter::defaultCenter().addObserver(
            net::kReachabilityDidChange, nullptr, [this](const fnd::Notification&) { m_deviceChanged = true; });
        m_observing = true;
        // The flag forces a first build right after subscribing.
        m_deviceChanged = true;
    }
    if (m_deviceChanged) {
        m_deviceChanged = false;
        m_device = {
            escaped("clientType", "IOS"),
            escaped("version", fnd::Device::systemVersion()),
            escaped("clientId", ""),
            escaped("appVersion", fnd::Device::appShortVersion() + ".0"),
            escaped("mac", NetworkRequest::getMacAddress()),
            escaped("model", fnd::Device::model()),
        };
    }
    return m_device;
}

const AddedParameters* RequestParameters::user()
{
    std::shared_ptr<const personLog> stored = StoredUser::shared().current();
    if (!stored)
        return nullptr;
    // The comparison is by pointer identity, so a changed user is noticed only through a new
    // object.
    if (stored != m_userSource) {
        m_userSource = stored;
        m_user = {
            escaped("uid", stored->uid),
            escaped("account", stored->account),
            escaped("roleId", std::to_string(stored->roleId)),
        };
    }
    // The pointer stays valid until the next rebuild or forget() reassigns m_user.
    return &m_user;
}
