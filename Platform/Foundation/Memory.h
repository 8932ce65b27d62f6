#pragma once
#include <concepts>
#include <memory>
#include <utility>

// strongRef(this) / weakRef(this) for objects that derive from
// std::enable_shared_from_this (directly or through a base class), and
// weakMethod(this, &X::handler) for callbacks stored where they must not keep
// their object alive (timers, notifications, refresh handlers, actions).
namespace fnd {

template <typename T>
std::shared_ptr<T> strongRef(T* object)
{
    return std::static_pointer_cast<T>(object->shared_from_this());
}

template <typename T>
std::weak_ptr<T> weakRef(T* object)
{
    return strongRef(object);
}

// A callable of the method's parameters that calls `method` on `object` while
// the object lives and does nothing once it has gone; the object is held
// strongly for the length of a call, so the method may drop its last owner.
// The callable returns nothing (there is no result to give once the object has
// gone), so it fits a std::function<void(Args...)>. `object` must already be
// owned by a shared_ptr: not from its constructor.
//
//   m_timer = fnd::Timer::schedule(1, true, fnd::weakMethod(this, &loginVC::tick));
//   header->setRefreshingBlock(fnd::weakMethod(this, &projectVC::loadNewData));
template <typename T, typename Owner, typename Result, typename... Args>
    requires std::derived_from<T, Owner>
auto weakMethod(T* object, Result (Owner::*method)(Args...))
{
    return [weak = weakRef(object), method](Args... args) {
        if (std::shared_ptr<T> self = weak.lock())
            (static_cast<Owner&>(*self).*method)(std::forward<Args>(args)...);
    };
}

template <typename T, typename Owner, typename Result, typename... Args>
    requires std::derived_from<T, Owner>
auto weakMethod(T* object, Result (Owner::*method)(Args...) const)
{
    return [weak = weakRef(object), method](Args... args) {
        if (std::shared_ptr<T> self = weak.lock())
            (static_cast<const Owner&>(*self).*method)(std::forward<Args>(args)...);
    };
}

} // namespace fnd
