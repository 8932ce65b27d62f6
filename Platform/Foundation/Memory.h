#pragma once
#include <memory>

// strongRef(this) / weakRef(this) for objects that derive from
// std::enable_shared_from_this (directly or through a base class).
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

} // namespace fnd
