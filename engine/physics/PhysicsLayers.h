// The project's 32 physics layers: their names, which pairs collide, and the set
// of layers that queries use when they are given no mask. The app fills it from
// the content's layer table; the defaults are the engine's conventions.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class LayerTable;

class PhysicsLayers {
 public:
  static constexpr int Count = 32;
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

  // Layer 0 "Default" and layer 2 "Ignore Raycast"; every pair collides; queries
  // without a mask see every layer but 2.
  PhysicsLayers();
  // The project's table as content read it (project/layers.json).
  static PhysicsLayers FromTable(const LayerTable& table);

  static constexpr uint32_t MaskOf(int layer) { return layer >= 0 && layer < Count ? 1u << layer : 0u; }
  static bool IsValid(int layer) { return layer >= 0 && layer < Count; }

  // Empty for an unnamed layer.
  const std::string& Name(int layer) const;
  void SetName(int layer, std::string name);
  // -1 for a name no layer has.
  int NameToLayer(std::string_view name) const;
  // The mask of the named layers; names no layer has are left out (and logged).
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  bool Collides(int a, int b) const;
  // Symmetric: a with b is b with a.
  void SetCollides(int a, int b, bool collide);
  // The layers that `layer` collides with.
  uint32_t CollisionMask(int layer) const;

  uint32_t DefaultRaycastLayers() const { return _defaultRaycast; }
  void SetDefaultRaycastLayers(uint32_t mask) { _defaultRaycast = mask; }

 private:
  std::array<std::string, Count> _names;
  std::array<uint32_t, Count> _collides;
  uint32_t _defaultRaycast = AllLayers & ~MaskOf(IgnoreRaycast);
};

}  // namespace Engine
