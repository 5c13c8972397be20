/*
 * Holds layer names and bit masks in which bit i stands for layer i. One mask per layer tells what
 * it collides with, and a single one holds the default raycast set. Methods that take a layer
 * number check it first, as it is used as an array index and a shift count.
 */
#include "engine/content/LayerTable.h"

#include "engine/core/Assert.h"

namespace Engine {

namespace {
void CheckLayer(int layer) { RM_ASSERT(layer >= 0 && layer < LayerTable::Count, "a layer is a number from 0 to 31"); }
}  // namespace

LayerTable::LayerTable() {
  _collides.fill(0xffffffffu);
  _names[Default] = "Default";
  _names[IgnoreRaycast] = "Ignore Raycast";
  SetInDefaultRaycast(IgnoreRaycast, false);
}

const std::string& LayerTable::Name(int layer) const {
  CheckLayer(layer);
  return _names[layer];
}

std::optional<int> LayerTable::Find(std::string_view name) const {
  // Unnamed layers store an empty string, so an empty search would otherwise match one of them,
  // layer 1 in the built-in table.
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < Count; ++i) {
    if (_names[i] == name) return i;
  }
  return std::nullopt;
}

void LayerTable::SetName(int layer, std::string name) {
  CheckLayer(layer);
  _names[layer] = std::move(name);
}

bool LayerTable::Collides(int a, int b) const {
  CheckLayer(a);
  CheckLayer(b);
  return (_collides[a] >> b) & 1u;
}

void LayerTable::SetCollides(int a, int b, bool collides) {
  CheckLayer(a);
  CheckLayer(b);
  // The matrix is symmetric: a pair either meets or it does not.
  if (collides) {
    // Both rows change together: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5.
    _collides[a] |= 1u << b;
    _collides[b] |= 1u << a;
  } else {
    _collides[a] &= ~(1u << b);
    _collides[b] &= ~(1u << a);
  }
}

uint32_t LayerTable::CollisionMask(int layer) const {
  CheckLayer(layer);
  return _collides[layer];
}

void LayerTable::SetInDefaultRaycast(int layer, bool included) {
  CheckLayer(layer);
  if (included) {
    _raycastMask |= 1u << layer;
  } else {
    _raycastMask &= ~(1u << layer);
  }
}

std::string LayerTable::NamedLayers() const {
  std::string out;
  for (int i = 0; i < Count; ++i) {
    if (_names[i].empty()) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(i) + " " + _names[i];
  }
  return out;
}

}  // namespace Engine
