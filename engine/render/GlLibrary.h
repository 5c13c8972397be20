// GL (GLVND's libOpenGL), opened when the renderer first starts (see
// engine/core/LateLibrary.h). The calls stay the prototypes of Gl.h.
#pragma once

#include <string>

namespace Engine::GlLibrary {

// True when GL can be used; otherwise false with the reason. Builds that link GL
// at program start (RM_LATE_PLATFORM_LIBS off) always have it.
bool Load(std::string* error = nullptr);

}  // namespace Engine::GlLibrary
