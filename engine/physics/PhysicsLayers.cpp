/*
 * Keeps a name and a 32-bit collision mask for each layer and answers lookups from those two
 * arrays. The constructor sets the defaults, and FromTable starts from them and overwrites them
 * with the content's table. Bit b in the mask of layer a means that a collides with b; SetCollides
 * writes both directions, while FromTable copies the masks as given.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/content/LayerTable.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace Engine {

PhysicsLayers::PhysicsLayers() {
  _names[Default] = "Default";
  _names[IgnoreRaycast] = "Ignore Raycast";
  _collides.fill(AllLayers);
}

PhysicsLayers PhysicsLayers::FromTable(const LayerTable& table) {
  static_assert(LayerTable::Count == Count, "the content's layer table and physics agree on the count");
  PhysicsLayers layers;
  for (int i = 0; i < Count; ++i) {
    layers._names[static_cast<size_t>(i)] = table.Name(i);
    layers._collides[static_cast<size_t>(i)] = table.CollisionMask(i);
  }
  layers._defaultRaycast = table.DefaultRaycastMask();
  return layers;
}

const std::string& PhysicsLayers::Name(int layer) const {
  RM_ASSERT(IsValid(layer), "a layer is a number from 0 to 31");
  return _names[static_cast<size_t>(layer)];
}

void PhysicsLayers::SetName(int layer, std::string name) {
  RM_ASSERT(IsValid(layer), "a layer is a number from 0 to 31");
  _names[static_cast<size_t>(layer)] = std::move(name);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  // Unnamed layers have empty names, so an empty search would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < Count; ++i) {
    // If two layers share a name, the lower number wins.
    if (_names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("PhysicsLayers: no layer is named '" + std::string(name) + "'");
      continue;
    }
    // Names found at layers 0 and 2 give 1 | 4 = 5.
    mask |= MaskOf(layer);
  }
  return mask;
}

bool PhysicsLayers::Collides(int a, int b) const {
  RM_ASSERT(IsValid(a) && IsValid(b), "a layer is a number from 0 to 31");
  return (_collides[static_cast<size_t>(a)] & MaskOf(b)) != 0;
}

void PhysicsLayers::SetCollides(int a, int b, bool collide) {
  RM_ASSERT(IsValid(a) && IsValid(b), "a layer is a number from 0 to 31");
  // Changes one direction only, which is why it runs twice below; for a equal to b the second run
  // changes nothing.
  auto set = [&](int from, int to) {
    uint32_t& bits = _collides[static_cast<size_t>(from)];
    bits = collide ? (bits | MaskOf(to)) : (bits & ~MaskOf(to));
  };
  set(a, b);
  set(b, a);
}

uint32_t PhysicsLayers::CollisionMask(int layer) const {
  RM_ASSERT(IsValid(layer), "a layer is a number from 0 to 31");
  return _collides[static_cast<size_t>(layer)];
}

}  // namespace Engine
