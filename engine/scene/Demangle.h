// Readable C++ type names for log messages.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {
std::string ReadableTypeName(const std::type_info& type);
}
