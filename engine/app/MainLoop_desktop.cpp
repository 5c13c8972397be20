/*
 * Runs frames back to back on the caller's stack, then finishes and returns.
 */
#include "engine/app/MainLoop.h"

namespace Engine {

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
  while (frame()) {
  }
  finish();
}

}  // namespace Engine
