// Who drives the frames. The desktop loops until a frame says stop; the
// browser calls a frame on each of its animation frames and never returns to
// the caller: its stack is unwound (without destructors), so whatever the
// frames use must live on the heap.
#pragma once

#include <functional>

namespace Engine {

// Calls `frame` until it returns false, then `finish`, once.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish);

}  // namespace Engine
