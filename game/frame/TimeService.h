// Frame time shared with every system that needs it; EngineTimeSystem fills it
// first thing in each frame.
#pragma once

namespace Modules::Utils {

class TimeService {
 public:
  float Time = 0.0f;       // game-clock seconds since start, as of this frame's run
  float DeltaTime = 0.0f;  // this frame's duration on the same clock
};

}  // namespace Modules::Utils
