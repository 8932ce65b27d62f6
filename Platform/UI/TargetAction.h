#pragma once
#include <concepts>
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

// A method's argument can take the sender when it is the sender's class or a
// base of it, and may when it is a subclass (the sender's dynamic type
// decides); any other type is a mistake the compiler refuses.
template <typename Argument, typename Sender>
concept RelatedArgument = std::derived_from<Sender, Argument> || std::derived_from<Argument, Sender>;

template <typename Sender>
class TargetAction {
public:
    explicit TargetAction(std::function<void(Sender&)> call) : m_call(std::move(call)) {}

    // A method taking a subclass of Sender is called only with a sender of
    // that subclass; the owner binding it checks its own type first (see
    // Control::addTarget), so a sender of another class is skipped, never cast.
    template <typename Target, typename Argument>
        requires RelatedArgument<Argument, Sender>
    TargetAction(std::weak_ptr<Target> target, void (Target::*method)(Argument&))
        : m_target(target)
        , m_method(reinterpret_cast<const void*>(&typeid(method)))
    {
        static_assert(sizeof(method) <= sizeof(m_methodBytes));
        std::memcpy(m_methodBytes, &method, sizeof(method));
        m_call = [target, method](Sender& sender) {
            std::shared_ptr<Target> strong = target.lock();
            if (!strong)
                return;
            if constexpr (std::derived_from<Sender, Argument>)
                ((*strong).*method)(sender);
            else if (auto* argument = dynamic_cast<Argument*>(&sender))
                ((*strong).*method)(*argument);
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
