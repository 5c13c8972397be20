// The browser's animation frames drive the game. The loop is set up to simulate
// an endless loop: emscripten unwinds the caller's stack without running its
// destructors, and its memory is reused, so what the frames touch lives on the heap.
#include <emscripten.h>

#include <utility>

#include "engine/app/MainLoop.h"

namespace Engine {
namespace {

struct LoopState {
  std::function<bool()> Frame;
  std::function<void()> Finish;
};

void OnAnimationFrame(void* arg) {
  auto* state = static_cast<LoopState*>(arg);
  if (state->Frame()) return;
  emscripten_cancel_main_loop();
  state->Finish();
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
  // Lives as long as the page.
  auto* state = new LoopState{std::move(frame), std::move(finish)};
  // 0 frames per second: the browser's requestAnimationFrame pace.
  emscripten_set_main_loop_arg(&OnAnimationFrame, state, 0, 1);
}

}  // namespace Engine
