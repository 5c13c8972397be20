// Navigation meshes for levels: baked on the asset loader's worker from the
// parsed level and attached to it, then handed to the scene's NavWorld once the
// level is instantiated.
#pragma once

#include "engine/content/LoadedAsset.h"
#include "engine/nav/NavBuildSettings.h"

namespace Engine {

class NavWorld;
class Prefab;
class SceneObject;

// A post-load step for AssetLoader::AddPostLoadStep: bakes the level's mesh
// from its static colliders and attaches it to the prefab (Prefab::Find<NavMesh>()).
PostLoadStep NavMeshBuildStep(NavBuildSettings settings = {});

// Gives `world` the mesh of the level `instance` was made from. The attached mesh
// is used when the instance stands where the bake assumed (the prefab's root
// placed as a scene root); otherwise, or without an attached mesh, the mesh is
// baked here from the instance's colliders.
void UseLevelNavMesh(NavWorld& world, const Prefab& level, const SceneObject& instance,
                     const NavBuildSettings& settings = {});

}  // namespace Engine
