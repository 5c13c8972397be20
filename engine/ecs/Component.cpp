#include "engine/ecs/Component.h"

#include <limits>
#include <mutex>

#include "engine/core/Assert.h"

namespace Engine::Ecs::Detail {

int AssignComponentTypeId(std::atomic<int>& slot) {
  static std::mutex mutex;
  static int next = 0;
  std::lock_guard lock(mutex);
  // Another thread may have assigned it meanwhile.
  int current = slot.load(std::memory_order_relaxed);
  if (current != 0) return current;
  // Entities list their component types as 16-bit ids.
  RM_ASSERT(next < std::numeric_limits<unsigned short>::max() - 1, "too many component types");
  slot.store(++next, std::memory_order_release);
  return next;
}

}  // namespace Engine::Ecs::Detail
