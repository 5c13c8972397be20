// The project's 32 physics layers: their names, which pairs do not collide, and
// which layers a raycast tests when it is given no mask. Read from
// project/layers.json; the physics layer reads the matrix from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class LayerTable {
 public:
  static constexpr int Count = 32;
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;

  // "Default" on 0 and "Ignore Raycast" on 2 (left out of the default raycast
  // set), everything colliding: the table of a project without layers.json.
  LayerTable();

  // Empty for an unnamed layer; a number outside 0..31 is a programmer error.
  const std::string& Name(int layer) const;
  std::optional<int> Find(std::string_view name) const;
  void SetName(int layer, std::string name);

  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collides);
  // Bit i set when `layer` collides with layer i.
  uint32_t CollisionMask(int layer) const;

  uint32_t DefaultRaycastMask() const { return _raycastMask; }
  void SetInDefaultRaycast(int layer, bool included);

  // "0 Default, 2 Ignore Raycast, ...", for messages that list the choices.
  std::string NamedLayers() const;

 private:
  std::array<std::string, Count> _names;
  std::array<uint32_t, Count> _collides;
  uint32_t _raycastMask = 0xffffffffu;
};

}  // namespace Engine
