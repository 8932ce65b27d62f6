/*
 * Keeps one process-wide look, and on first use registers a reset that restores its defaults.
 */
#include "Messages/Kit/MessageCellLook.h"

#include "Foundation/ProcessReset.h"

MessageCellLook& MessageCellLook::shared()
{
    static MessageCellLook look;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("message cell look", [] { look = MessageCellLook(); });
    return look;
}
