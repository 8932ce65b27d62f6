#include "RequestLog.h"

#include "Foundation/Value.h"

bool RequestLog::open(const std::string& path)
{
    if (path.empty())
        return true;
    m_file.open(path, std::ios::app | std::ios::binary);
    return m_file.is_open();
}

void RequestLog::write(const DispatchRequest& request)
{
    if (!m_file.is_open())
        return;
    fnd::Value line;
    line["action"] = request.action;
    line["entries"] = fnd::Value::object();
    for (const auto& [key, value] : request.entries)
        line["entries"][key] = value;
    const std::string text = line.dump(-1, ' ', false, fnd::Value::error_handler_t::replace) + '\n';
    std::lock_guard lock(m_mutex);
    m_file << text;
    m_file.flush();
}
