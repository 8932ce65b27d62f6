#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A table's cells off screen: the classes registered under reuse identifiers,
// the cells waiting in the queue of each identifier, and one cell per class
// kept aside for measuring. The queue of an identifier holds a bounded number
// of cells, so screens that never take cells from it do not pile them up.
namespace ui {

class TableViewCell;

class TableCellQueue {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

    // An empty factory removes the registration.
    void registerFactory(const std::string& identifier, CellFactory factory);
    bool isRegistered(const std::string& identifier) const { return m_factories.count(identifier) > 0; }
    // A queued cell of that identifier (told prepareForReuse), else a new one
    // of the registered class, else nullptr.
    std::shared_ptr<TableViewCell> dequeue(const std::string& identifier);
    // Takes a cell that left the screen; cells without an identifier are let go.
    void enqueue(std::shared_ptr<TableViewCell> cell);
    TableViewCell* sizingCell(const std::string& identifier);

private:
    std::map<std::string, CellFactory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_queues;
    std::map<std::string, std::shared_ptr<TableViewCell>> m_sizingCells;
};

} // namespace ui
