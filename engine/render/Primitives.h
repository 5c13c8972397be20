// The built-in low-poly meshes, centred on the origin with y up:
//   "Box"       1 x 1 x 1, flat faces
//   "Sphere"    diameter 1, smooth
//   "Capsule"   height 2 along y, radius 0.5, smooth
//   "Cylinder"  height 2 along y, diameter 1, smooth sides and flat caps
//   "Plane"     10 x 10 in x and z, facing +y
//   "Cone"      height 1 along y (apex up), base diameter 1, smooth sides
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/render/MeshData.h"

namespace Engine::Primitives {

MeshData Box();
MeshData Sphere(int segments = 24, int rings = 16);
MeshData Capsule(int segments = 24, int ringsPerCap = 8);
MeshData Cylinder(int segments = 20);
MeshData Plane(float size = 10.0f);
MeshData Cone(int segments = 20);

// The primitive of that name; nothing for any other name.
std::optional<MeshData> Make(std::string_view name);
bool IsPrimitive(std::string_view name);
std::span<const std::string_view> Names();

}  // namespace Engine::Primitives
