/*
 * general() returns one process-wide instance, which a process reset replaces with a fresh one; a
 * read or a write goes to the system clipboard's function when that function is set, otherwise to
 * the in-process text.
 */
#include "UI/Pasteboard.h"

#include "Foundation/ProcessReset.h"

namespace ui {

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("pasteboard", [] { pasteboard = Pasteboard(); });
    return pasteboard;
}

void Pasteboard::setSystemClipboard(SystemClipboard clipboard) { general().m_system = std::move(clipboard); }

std::optional<std::string> Pasteboard::string() const
{
    if (m_system.read)
        return m_system.read();
    return m_text;
}

void Pasteboard::setString(const std::string& text)
{
    if (m_system.write)
        m_system.write(text);
    else
        m_text = text;
}

} // namespace ui
