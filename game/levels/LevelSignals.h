// The level loader's tags: the request to load the counter's level, the one-frame
// announcement that it was spawned, and the mark on every entity of a level.
#pragma once

namespace Modules::LevelSpawner {

struct SpawnLevelSignal {};
struct LevelSpawnedSignal {};
struct LevelEntityTag {};
// The load entity's level is in the scene.
struct AssetSpawnedTag {};
// Thrown away once the next level has been spawned.
struct CleanEntityTag {};
// The load entity's level could not be loaded, and the player was told so.
struct LevelLoadFailedTag {};

}  // namespace Modules::LevelSpawner
