// A half-line in world space: what a camera casts through a screen point.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

struct Ray {
  Vec3 Origin{0.0f};
  Vec3 Direction{0.0f, 0.0f, 1.0f};  // unit length

  Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
