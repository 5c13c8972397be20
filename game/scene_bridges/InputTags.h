// Pointer signals: the screen-wide hold and tap signal entities, and the
// per-object pointer tags added to the entity of a pressed object.
#pragma once

namespace Modules::UserInput {

struct OnScreenHold {};
struct OnScreenTapDown {};
struct OnScreenTapUp {};
struct PointerDown {};
struct PointerUp {};
struct PointerClick {};

}  // namespace Modules::UserInput
