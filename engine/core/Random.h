// The program's random numbers: one seeded source (`--seed`) so a seed and an
// input script replay a run exactly, plus independent `Rng` streams.
//
// Bounds, everywhere here:
//   Range(int min, int max)      min inclusive, max EXCLUSIVE; min >= max gives min.
//   Range(float min, float max)  both ends INCLUSIVE; the arguments may come in either order.
//   Value()                      [0, 1], both ends inclusive.
// The generator is PCG32; the mappings use integer arithmetic and float steps
// that round the same on every target (no sin, cos or fused-rounding traps).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Rng {
 public:
  static constexpr uint64_t DefaultStream = 0x5275'6e67'6d61'726bULL;

  explicit Rng(uint64_t seed = 0, uint64_t stream = DefaultStream) { Seed(seed, stream); }
  void Seed(uint64_t seed, uint64_t stream = DefaultStream);

  uint32_t NextU32();
  uint64_t NextU64();

  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float Value();
  // Uniform over the area of the unit disc (length <= 1).
  Vec2 InsideUnitCircle();
  // Uniform over the sphere's surface (length 1).
  Vec3 OnUnitSphere();
  // Uniform over the ball's volume (length <= 1).
  Vec3 InsideUnitSphere();

  // Maps the top 24 bits of `bits` onto [0, 1] with both ends reachable.
  static float UnitFloat(uint32_t bits);

 private:
  uint64_t _state = 0;
  uint64_t _increment = 1;
};

// The global source. Main thread only: the worker threads never draw from it.
namespace Random {

void Seed(uint64_t seed);
// Seeds from the wall clock and returns the seed, so the run can be logged and repeated.
uint64_t SeedFromClock();
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float Value();
Vec2 InsideUnitCircle();
Vec3 OnUnitSphere();
Vec3 InsideUnitSphere();
Rng& Global();

}  // namespace Random
}  // namespace Engine
