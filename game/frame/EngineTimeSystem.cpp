/*
 * Narrows the game clock's two readings to float and overwrites the previous run's values.
 */
#include "game/frame/EngineTimeSystem.h"

namespace Modules::Utils {

void EngineTimeSystem::Run() {
  _time->Time = static_cast<float>(_clock.Time());
  _time->DeltaTime = static_cast<float>(_clock.DeltaTime());
}

}  // namespace Modules::Utils
