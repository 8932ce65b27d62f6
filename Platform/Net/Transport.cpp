/*
 * Keeps the process's one current transport in an installable slot, made as an HttpTransport on
 * first use, which install can replace.
 */
#include "Net/Transport.h"

#include "Foundation/Installed.h"
#include "Net/HttpTransport.h"

namespace net {

namespace {

constinit fnd::Installed<Transport> g_transport{
    "transport", []() -> std::shared_ptr<Transport> { return std::make_shared<HttpTransport>(); }};

} // namespace

Transport& Transport::current()
{
    return g_transport.current();
}

void Transport::install(std::shared_ptr<Transport> transport)
{
    g_transport.install(std::move(transport));
}

} // namespace net
