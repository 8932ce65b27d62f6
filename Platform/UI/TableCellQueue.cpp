/*
 * Keeps a factory per identifier, a reuse pool of at most 16 cells per identifier and one cached
 * sizing cell per identifier. dequeue prefers a pooled cell, reset with prepareForReuse, and
 * otherwise asks the factory; enqueue returns cells to their pool; sizingCell builds its cell once
 * and caches it.
 */
#include "UI/TableCellQueue.h"

#include "UI/TableViewCell.h"

namespace ui {

namespace {

constexpr size_t kMaxQueuedCells = 16;

} // namespace

void TableCellQueue::registerFactory(const std::string& identifier, CellFactory factory)
{
    // An empty factory unregisters the identifier; either way the cached sizing cell is dropped,
    // so the next one comes from the current factory.
    if (factory)
        m_factories[identifier] = std::move(factory);
    else
        m_factories.erase(identifier);
    m_sizingCells.erase(identifier);
}

std::shared_ptr<TableViewCell> TableCellQueue::dequeue(const std::string& identifier)
{
    auto queue = m_queues.find(identifier);
    if (queue != m_queues.end() && !queue->second.empty()) {
        // Taken from the back, so the cell enqueued last is reused first.
        std::shared_ptr<TableViewCell> cell = std::move(queue->second.back());
        queue->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = m_factories.find(identifier);
    // Unknown identifiers give null, though pooled cells are still served after their factory is
    // removed.
    if (factory == m_factories.end())
        return nullptr;
    return factory->second(identifier);
}

void TableCellQueue::enqueue(std::shared_ptr<TableViewCell> cell)
{
    const std::string& identifier = cell->reuseIdentifier();
    // Cells without an identifier are not pooled.
    if (identifier.empty())
        return;
    std::vector<std::shared_ptr<TableViewCell>>& queue = m_queues[identifier];
    // A pool already holding 16 cells does not keep the extra cell.
    if (queue.size() < kMaxQueuedCells)
        queue.push_back(std::move(cell));
}

TableViewCell* TableCellQueue::sizingCell(const std::string& identifier)
{
    if (auto found = m_sizingCells.find(identifier); found != m_sizingCells.end())
        return found->second.get();
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end())
        return nullptr;
    std::shared_ptr<TableViewCell> cell = factory->second(identifier);
    // A null from the factory is not cached, so the next call tries the factory again.
    if (!cell)
        return nullptr;
    return (m_sizingCells[identifier] = std::move(cell)).get();
}

} // namespace ui
