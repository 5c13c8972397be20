#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {

namespace {

// Squares of floats are exact in doubles, so fused or not, the sum rounds alike
// and the accept/reject choices below are the same on every target.
double SqrLength(double x, double y, double z = 0.0) { return x * x + y * y + z * z; }

}  // namespace

void Rng::Seed(uint64_t seed, uint64_t stream) {
  // The reference PCG seeding, so known sequences can check the generator.
  _state = 0;
  _increment = (stream << 1u) | 1u;
  NextU32();
  _state += seed;
  NextU32();
}

uint32_t Rng::NextU32() {
  uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _increment;
  auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint64_t Rng::NextU64() {
  uint64_t high = NextU32();
  return (high << 32u) | NextU32();
}

int Rng::Range(int minInclusive, int maxExclusive) {
  if (minInclusive >= maxExclusive) return minInclusive;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-and-shift with rejection of the few low values that would bias it.
  uint64_t product = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32u));
}

float Rng::UnitFloat(uint32_t bits) { return static_cast<float>(bits >> 8u) / static_cast<float>(0xFFFFFFu); }

float Rng::Value() { return UnitFloat(NextU32()); }

float Rng::Range(float minInclusive, float maxInclusive) {
  // In doubles every product of these float-sized values is exact, so a fused
  // multiply-add (which some targets use on their own) rounds the same way.
  double t = Value();
  auto value = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
  // Rounding can put the result a hair outside; the bounds are promised.
  return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

Vec2 Rng::InsideUnitCircle() {
  // Rejection from the square keeps to exact arithmetic (no sin or cos), so
  // the points are the same on every machine.
  while (true) {
    Vec2 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
    if (SqrLength(p.x, p.y) <= 1.0) return p;
  }
}

Vec3 Rng::InsideUnitSphere() {
  while (true) {
    Vec3 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
    if (SqrLength(p.x, p.y, p.z) <= 1.0) return p;
  }
}

Vec3 Rng::OnUnitSphere() {
  while (true) {
    Vec3 p = InsideUnitSphere();
    double sqr = SqrLength(p.x, p.y, p.z);
    // Points near the centre have no usable direction.
    if (sqr > 1e-4) return p / static_cast<float>(std::sqrt(sqr));
  }
}

namespace Random {

Rng& Global() {
  static Rng rng;
  return rng;
}

void Seed(uint64_t seed) { Global().Seed(seed); }

uint64_t SeedFromClock() {
  auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  Seed(seed);
  return seed;
}

int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
float Value() { return Global().Value(); }
Vec2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
Vec3 OnUnitSphere() { return Global().OnUnitSphere(); }
Vec3 InsideUnitSphere() { return Global().InsideUnitSphere(); }

}  // namespace Random
}  // namespace Engine
