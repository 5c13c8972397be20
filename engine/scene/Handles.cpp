/*
 * Hands out and takes back the slots behind scene handles. Add prefers the slot freed last and
 * grows the table only when none is free; Remove empties a slot and changes its generation. The
 * handle constructors copy the handle their target gives out.
 */
#include "engine/scene/Handles.h"

#include "engine/core/Assert.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace Detail {

SlotTable::Key SlotTable::Add(void* target) {
  RM_ASSERT(target != nullptr, "a handle slot needs a target");
  uint32_t id;
  if (!_free.empty()) {
    id = _free.back();
    _free.pop_back();
  } else {
    id = static_cast<uint32_t>(_slots.size());
    _slots.push_back(Slot{});
  }
  _slots[id].Target = target;
  ++_live;
  return {id, _slots[id].Generation};
}

void SlotTable::Remove(uint32_t id) {
  RM_ASSERT(id != 0 && id < _slots.size() && _slots[id].Target != nullptr, "removing a slot that is not in use");
  Slot& slot = _slots[id];
  slot.Target = nullptr;
  // For example, a slot in use at generation 1 goes to 2 here, so a handle kept from before fails
  // in Get even after the slot is reused.
  ++slot.Generation;
  if (slot.Generation == 0) slot.Generation = 1;  // 0 is the null handle's generation
  _free.push_back(id);
  --_live;
}

SlotTable& ObjectSlots() {
  static SlotTable table;
  return table;
}

SlotTable& ComponentSlots() {
  static SlotTable table;
  return table;
}

}  // namespace Detail

ObjectHandle::ObjectHandle(const SceneObject* object) {
  if (object != nullptr) *this = object->Handle();
}

AnyComponentHandle::AnyComponentHandle(const SceneComponent* component) {
  if (component != nullptr) *this = component->BaseHandle();
}

}  // namespace Engine
