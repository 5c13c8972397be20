// Registers the composition root's scene components and settings types.
#pragma once

namespace Modules {
// Safe to call more than once.
void RegisterFrameTypes();
}  // namespace Modules
