// Registers every game component and settings type, so content can name them.
// Safe to call more than once.
#pragma once

namespace Modules {

void RegisterGameTypes();

}  // namespace Modules
