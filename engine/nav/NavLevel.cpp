/*
 * Gets a level's navigation mesh baked and into the scene's world. The build step bakes from the
 * parsed prefab tree and attaches the result; after instantiation, UseLevelNavMesh hands that mesh
 * over, or bakes a new one from the live instance when the two placements differ.
 */
#include "engine/nav/NavLevel.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

constexpr float PlacementTolerance = 1e-3f;

// Compares the whole world matrix element by element, since a baked mesh holds world-space points.
// A prefab with several roots has no single placement to compare, so it counts as moved. A root
// baked at x = 5 matches an instance at 5.0005 but not one at 5.01.
bool StandsWhereBaked(const Prefab& level, const SceneObject& instance) {
  if (level.Tree().Roots.size() != 1) return false;
  const ContentObject& root = level.Tree().Roots.front();
  const Mat4 baked =
      glm::translate(Mat4(1.0f), root.Position) * glm::mat4_cast(root.Rotation) * glm::scale(Mat4(1.0f), root.Scale);
  const Mat4& now = instance.GetTransform().LocalToWorld();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (std::abs(baked[c][r] - now[c][r]) > PlacementTolerance) return false;
    }
  }
  return true;
}

}  // namespace

PostLoadStep NavMeshBuildStep(NavBuildSettings settings) {
  return [settings](LoadedAsset& asset) {
    const NavInputGeometry geometry = CollectNavGeometry(asset.Asset().Tree());
    // Build gives an empty mesh rather than null, so a bake that found no ground is attached too
    // and is not repeated for an instance in place.
    std::shared_ptr<const NavMesh> mesh = NavMesh::Build(geometry, settings, "'" + asset.Address() + "'");
    asset.Asset().Attach<NavMesh>(std::move(mesh));
    asset.ReportProgress(1.0f);
  };
}

void UseLevelNavMesh(NavWorld& world, const Prefab& level, const SceneObject& instance,
                     const NavBuildSettings& settings) {
  std::shared_ptr<const NavMesh> mesh = level.Find<NavMesh>();
  if (mesh == nullptr || !StandsWhereBaked(level, instance)) {
    if (mesh != nullptr) {
      Log::Info("NavMesh: '" + instance.Name() + "' was placed away from where its mesh was baked; baking it again");
    }
    mesh = NavMesh::Build(CollectNavGeometry(instance), settings, "'" + instance.Name() + "'");
  }
  world.SetMesh(std::move(mesh));
}

}  // namespace Engine
