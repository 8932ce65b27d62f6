/*
 * Keeps one RequestGate per row id in a map and drops open gates of other rows on each lookup.
 */
#include "Core/RowGates.h"

RequestGate& RowGates::of(const std::string& id)
{
    // Only open gates of other rows are erased. Erasing from a std::map leaves references to the
    // remaining elements valid, so a closed gate still held by a request keeps its address.
    std::erase_if(m_gates, [&id](const auto& gate) { return gate.second.isOpen() && gate.first != id; });
    return m_gates[id];
}

bool RowGates::isOpen(const std::string& id) const
{
    auto gate = m_gates.find(id);
    // A row with no gate counts as open.
    return gate == m_gates.end() || gate->second.isOpen();
}
