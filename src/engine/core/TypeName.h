#pragma once
// The plain class name of a type ("GameDisp", not "dm::GameDisp"), for messages.

#include <string>
#include <typeinfo>

namespace dm {

std::string PlainTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = PlainTypeName(typeid(T));
    return name;
}

}  // namespace dm
