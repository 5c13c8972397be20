// A listing of every registered component and settings type with its fields,
// their kinds and defaults, written as content would write them: what
// `rungmark --list-components` prints.
#pragma once

#include <string>

namespace Engine {

std::string ListRegisteredTypes();

}  // namespace Engine
