#include "engine/ecs/Component.h"

#include <limits>

#include "engine/core/Assert.h"

namespace Engine::Ecs::Detail {

int NextComponentTypeId() {
  static int next = 0;
  // Entities list their component types as 16-bit ids.
  RM_ASSERT(next < std::numeric_limits<unsigned short>::max(), "too many component types");
  return next++;
}

}  // namespace Engine::Ecs::Detail
