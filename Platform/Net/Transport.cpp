#include "Net/Transport.h"

#include "Foundation/ProcessReset.h"
#include "Net/HttpTransport.h"

namespace net {

namespace {

std::shared_ptr<Transport>& installed()
{
    static std::shared_ptr<Transport> transport;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("transport", [] { transport.reset(); });
    return transport;
}

} // namespace

Transport& Transport::current()
{
    std::shared_ptr<Transport>& transport = installed();
    if (!transport)
        transport = std::make_shared<HttpTransport>();
    return *transport;
}

void Transport::install(std::shared_ptr<Transport> transport)
{
    installed() = std::move(transport);
}

} // namespace net
