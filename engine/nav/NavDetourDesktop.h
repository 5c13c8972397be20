// What the desktop's DetourMesh and DetourCrowd hold: the Recast/Detour
// library's own objects. Internal to engine/nav's desktop build.
#pragma once

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/NavDetour.h"

namespace Engine::Detail {

struct DetourMesh::Impl {
  Impl() = default;
  ~Impl() {
    if (Query != nullptr) dtFreeNavMeshQuery(Query);
    if (Mesh != nullptr) dtFreeNavMesh(Mesh);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  dtNavMesh* Mesh = nullptr;
  dtNavMeshQuery* Query = nullptr;  // for the mesh's own queries (the crowd keeps its own)
  dtQueryFilter Filter;
  int PolygonCount = 0;
  Vec3 BoundsMin{0.0f};
  Vec3 BoundsMax{0.0f};
};

}  // namespace Engine::Detail
