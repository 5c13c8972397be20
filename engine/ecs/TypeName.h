// Readable C++ type names for messages and debug dumps ("Modules::Utils::TimeService").
#pragma once

#include <string>
#include <typeinfo>

namespace Engine::Ecs {

// Demangles a compiler type name; returns it unchanged when it cannot be demangled.
std::string Demangle(const char* mangled);

inline std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

template <class T>
std::string TypeName() {
  static const std::string name = Demangle(typeid(T).name());
  return name;
}

}  // namespace Engine::Ecs
