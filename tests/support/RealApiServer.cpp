/*
 * Points the application at a real API server through LANJING_API_BASE for the object's life, then
 * restores the variable's earlier value or its absence.
 */
#include "support/RealApiServer.h"

#include <cstdlib>

#include "Net/Transport.h"

RealApiServer::RealApiServer(const std::string& base)
{
    if (const char* saved = std::getenv("LANJING_API_BASE"))
        m_savedBase = saved;
    setenv("LANJING_API_BASE", base.c_str(), 1);
    net::Transport::install(nullptr);
}

RealApiServer::~RealApiServer()
{
    if (m_savedBase)
        setenv("LANJING_API_BASE", m_savedBase->c_str(), 1);
    else
        unsetenv("LANJING_API_BASE");
}
