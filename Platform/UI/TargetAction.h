#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>

// One registered action of a control or a gesture recogniser: either a plain
// function, or a method of a target held weakly (a screen that has gone simply
// gets no call). Two target actions are the same when they name the same live
// target and method, so a cell that wires its button again on every reuse does
// not make one tap fire twice.
namespace ui {

template <typename Sender>
class TargetAction {
public:
    explicit TargetAction(std::function<void(Sender&)> call) : m_call(std::move(call)) {}

    template <typename Target, typename Argument>
    TargetAction(std::weak_ptr<Target> target, void (Target::*method)(Argument&))
        : m_target(target)
        , m_method(reinterpret_cast<const void*>(&typeid(method)))
    {
        static_assert(sizeof(method) <= sizeof(m_methodBytes));
        std::memcpy(m_methodBytes, &method, sizeof(method));
        m_call = [target, method](Sender& sender) {
            if (std::shared_ptr<Target> strong = target.lock())
                ((*strong).*method)(static_cast<Argument&>(sender));
        };
    }

    bool sameAs(const TargetAction& other) const
    {
        if (m_method == nullptr || m_target.expired() || m_method != other.m_method)
            return false;
        bool sameOwner = !m_target.owner_before(other.m_target) && !other.m_target.owner_before(m_target);
        return sameOwner && std::memcmp(m_methodBytes, other.m_methodBytes, sizeof(m_methodBytes)) == 0;
    }

    void operator()(Sender& sender) const
    {
        if (m_call)
            m_call(sender);
    }

private:
    std::function<void(Sender&)> m_call;
    std::weak_ptr<const void> m_target;
    const void* m_method = nullptr;
    unsigned char m_methodBytes[2 * sizeof(void*)] = {};
};

} // namespace ui
