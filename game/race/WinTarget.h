// The number of steps that wins a level: the level's own setting when it has
// one (the first in filter order), else the game-wide default.
#pragma once

#include "engine/ecs/Filter.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"

inline int WinTarget(const Engine::Ecs::Filter<Engine::Ecs::Inc<LevelConfig>>& levelConfigs,
                     const StairsConfig& stairsConfig) {
  return levelConfigs.IsEmpty() ? stairsConfig.MaxPlanks : levelConfigs.Get1(0).PlanksForWin;
}
