/*
 * Notifies only on a real change of status, and only while the notifier runs.
 */
#include "support/FakeReachability.h"

void FakeReachability::setStatus(net::NetworkStatus status)
{
    bool changed = status != m_status;
    m_status = status;
    if (changed && m_notifying)
        notifyChange(status);
}
