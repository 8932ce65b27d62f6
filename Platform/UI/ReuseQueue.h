#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// The views a table or a collection view keeps off screen: the classes
// registered under reuse identifiers, the views waiting in the queue of each
// identifier, and one view per class kept aside for measuring. A queue holds
// at most `limit` views per identifier, so screens that never take views from
// it do not pile them up. `Reusable` (a table cell, a collection view's
// reusable view) has a virtual prepareForReuse(), called as a view comes out.
namespace ui {

// One log line about a queued view that is not of the class asked for.
void logReuseMismatch(const std::string& identifier, const std::type_info& queued, const std::type_info& wanted);

template <typename Reusable>
class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<Reusable>(const std::string& identifier)>;

    explicit ReuseQueue(size_t limit) : m_limit(limit) {}

    // An empty factory removes the registration.
    void registerFactory(const std::string& identifier, Factory factory)
    {
        if (factory)
            m_factories[identifier] = std::move(factory);
        else
            m_factories.erase(identifier);
        m_sizingViews.erase(identifier);
    }
    bool isRegistered(const std::string& identifier) const { return m_factories.count(identifier) > 0; }

    // A queued view of that identifier if it is a `View` (told prepareForReuse);
    // nullptr when none waits. A queued view of another class is let go with a
    // log line rather than handed out as the wrong type.
    template <typename View = Reusable>
    std::shared_ptr<View> takeQueued(const std::string& identifier)
    {
        auto queue = m_queues.find(identifier);
        if (queue == m_queues.end() || queue->second.empty())
            return nullptr;
        std::shared_ptr<Reusable> queued = std::move(queue->second.back());
        queue->second.pop_back();
        std::shared_ptr<View> view = std::dynamic_pointer_cast<View>(queued);
        if (!view) {
            logReuseMismatch(identifier, typeid(*queued), typeid(View));
            return nullptr;
        }
        view->prepareForReuse();
        return view;
    }
    // A new view of the class registered under the identifier, or nullptr.
    std::shared_ptr<Reusable> makeRegistered(const std::string& identifier) const
    {
        auto factory = m_factories.find(identifier);
        return factory == m_factories.end() ? nullptr : factory->second(identifier);
    }
    // A queued view, else a new one of the registered class, else nullptr.
    std::shared_ptr<Reusable> dequeue(const std::string& identifier)
    {
        if (std::shared_ptr<Reusable> queued = takeQueued(identifier))
            return queued;
        return makeRegistered(identifier);
    }

    // Takes a view that left the screen; one without an identifier is let go.
    void enqueue(const std::string& identifier, std::shared_ptr<Reusable> view)
    {
        if (identifier.empty() || !view)
            return;
        std::vector<std::shared_ptr<Reusable>>& queue = m_queues[identifier];
        if (queue.size() < m_limit)
            queue.push_back(std::move(view));
    }

    // The view of the registered class kept for measuring (made on first use);
    // nullptr for an unregistered identifier. Owned by the queue.
    Reusable* sizingView(const std::string& identifier)
    {
        if (auto found = m_sizingViews.find(identifier); found != m_sizingViews.end())
            return found->second.get();
        std::shared_ptr<Reusable> view = makeRegistered(identifier);
        if (!view)
            return nullptr;
        return (m_sizingViews[identifier] = std::move(view)).get();
    }

private:
    size_t m_limit;
    std::map<std::string, Factory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<Reusable>>> m_queues;
    std::map<std::string, std::shared_ptr<Reusable>> m_sizingViews;
};

} // namespace ui
