/*
 * Wraps angles into a half-open turn, tests and places them within arcs that may cross 0, and
 * deals ids in shuffled passes. The arc functions normalize their own inputs, so callers may pass
 * angles of either sign and beyond a full turn. The dealer walks its list with a cursor that each
 * shuffle resets.
 */
#include <cmath>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "game/utils/AngleHelper.h"
#include "game/utils/RandomIDShuffle.h"

namespace Modules::Utils {

float AngleHelper::Normalize(float angle) {
  float r = std::fmod(angle, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder rounds up to exactly 360 above; keep the range half-open.
  return r >= 360.0f ? 0.0f : r;
}

bool AngleHelper::IsAngleInRange(float angle, float min, float max) {
  angle = Normalize(angle);
  min = Normalize(min);
  max = Normalize(max);
  if (min < max) return min < angle && angle < max;
  // The arc crosses 0, so passing one bound is enough: for 350 to 30, 355 is above min and 10 is
  // below max.
  return angle > min || angle < max;
}

float AngleHelper::GetAnglePosition(float angle, float min, float max) {
  if (!IsAngleInRange(angle, min, max)) return 0.0f;
  angle = Normalize(angle);
  min = Normalize(min);
  max = Normalize(max);
  // Past 0, angle and end are lifted by a full turn: 10 within 350 to 30 becomes 370 within 350 to
  // 390, giving 0.5.
  const float a = angle < min ? angle + 360.0f : angle;
  const float end = min > max ? max + 360.0f : max;
  return (a - min) / (end - min);
}

RandomIDShuffle::RandomIDShuffle(int amount) {
  RM_ASSERT(amount >= 1, "RandomIDShuffle needs at least one id");
  IDS.resize(static_cast<size_t>(amount));
  for (int i = 0; i < amount; ++i) IDS[static_cast<size_t>(i)] = i;
  Shuffle();
}

RandomIDShuffle::RandomIDShuffle(std::vector<int> ids) : IDS(std::move(ids)) {
  RM_ASSERT(!IDS.empty(), "RandomIDShuffle needs at least one id");
  Shuffle();
}

int RandomIDShuffle::Next() {
  const int n = static_cast<int>(IDS.size());
  if (Current < n - 1) {
    ++Current;
    return IDS[static_cast<size_t>(Current)];
  }
  Shuffle();
  return IDS[0];
}

void RandomIDShuffle::Shuffle() {
  const int n = static_cast<int>(IDS.size());
  for (int i = 0; i < n; ++i) {
    const int j = Engine::Random::Range(0, n);
    std::swap(IDS[static_cast<size_t>(i)], IDS[static_cast<size_t>(j)]);
  }
  Current = 0;
}

}  // namespace Modules::Utils
