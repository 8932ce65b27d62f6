#pragma once
#include <string>
#include <typeinfo>

// The C++ name of a type as a person writes it ("ui::TextField"), for log
// lines about an object of the wrong class.
namespace fnd {

std::string typeName(const std::type_info& type);

template <typename T>
std::string typeName()
{
    return typeName(typeid(T));
}

} // namespace fnd
