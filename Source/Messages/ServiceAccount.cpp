/*
 * Reads the stored "huanxinVO" dictionary, copies its three keys as display texts, and refuses the
 * account when its id comes out empty.
 */
#include "Messages/ServiceAccount.h"

#include "Foundation/UserDefaults.h"

std::optional<ServiceAccount> ServiceAccount::stored()
{
    const fnd::Value stored = fnd::UserDefaults::standard().objectForKey("huanxinVO");
    ServiceAccount account{fnd::displayText(fnd::at(stored, "service_id")),
                           fnd::displayText(fnd::at(stored, "service_name")),
                           fnd::displayText(fnd::at(stored, "service_avatar"))};
    if (account.serviceId.empty())
        return std::nullopt;
    return account;
}
