// Caps on what a content file may ask of the loader, so a damaged or hostile file
// ends in an error instead of exhausting memory or the stack.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

namespace Engine::ContentLimits {

inline constexpr std::size_t MaxFileBytes = 8u * 1024u * 1024u;
// Levels of JSON arrays and objects in one file.
inline constexpr int MaxJsonDepth = 64;
// Prefabs used inside prefabs, and asset references followed while loading.
inline constexpr int MaxPrefabDepth = 64;
// Objects in one loaded tree, prefab uses expanded; keeps a prefab that uses
// another many times over at each level from multiplying without bound.
inline constexpr std::size_t MaxObjects = 200000;
// Levels of objects in one loaded tree, prefab uses expanded.
inline constexpr int MaxObjectDepth = 256;

// A number from a file as a float: false when it is not finite or lies past the
// float range (where the conversion itself would be undefined).
inline bool ToFloat(double value, float& out) {
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value);
  return true;
}

}  // namespace Engine::ContentLimits
