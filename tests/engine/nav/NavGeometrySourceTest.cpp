/*
 * Checks which level geometry reaches the navigation mesh builder, and that a level baked while
 * loading matches the same level once it stands in a scene. The first tests build small scenes in
 * code, collect their colliders and look at triangle counts, walkable marks and world positions.
 * The later ones write level files to a temporary folder, load them with the mesh build added as a
 * post-load step, then instantiate the result and hand it to the navigation world. Component types
 * must be registered and the build step added before a load starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/AssetLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/nav/NavLevel.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetCache.h"
#include "tests/engine/nav/NavTestSupport.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using Engine::SceneObject;
using Engine::Vec3;

struct SourceCase {
  const char* Name;
  // Runs after the box exists and before geometry is collected, so it can alter the box or the
  // scene around it.
  std::function<void(NavRig&, SceneObject& box)> Change;
  // A box has 6 faces of 2 triangles, so 12 means it was taken and 0 that it was left out.
  size_t Triangles;
  // Compared only when there are triangles; in the cases with 0 its value has no effect.
  bool Walkable;
};

class NavGeometrySource : public ::testing::TestWithParam<SourceCase> {};

// One 2 m box collider under the level, changed as the case says.
TEST_P(NavGeometrySource, TakesEnabledStaticSolidCollidersOnly) {
  NavRig rig;
  SceneObject& box = rig.AddBox("Box", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  GetParam().Change(rig, box);
  const Engine::NavInputGeometry g = Engine::CollectNavGeometry(rig.Level());
  ASSERT_EQ(g.TriangleCount(), GetParam().Triangles);
  if (g.TriangleCount() > 0) {
    EXPECT_EQ(g.IsWalkable(0), GetParam().Walkable);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavGeometrySource,
    ::testing::Values(
        SourceCase{"StaticOnGroundLayer", [](NavRig&, SceneObject&) {}, 12, true},
        SourceCase{"OtherLayerIsAnObstacle", [](NavRig&, SceneObject& b) { b.SetLayer(8); }, 12, false},
        SourceCase{"Trigger", [](NavRig&, SceneObject& b) { b.GetComponent<Engine::Collider>()->SetIsTrigger(true); },
                   0, false},
        SourceCase{"DisabledCollider",
                   [](NavRig&, SceneObject& b) { b.GetComponent<Engine::Collider>()->SetEnabled(false); }, 0, false},
        SourceCase{"InactiveObject", [](NavRig&, SceneObject& b) { b.SetActive(false); }, 0, false},
        SourceCase{"OwnBody", [](NavRig&, SceneObject& b) { b.AddComponent<Engine::Rigidbody>().SetIsKinematic(true); },
                   0, false},
        SourceCase{"AnAgentsOwn", [](NavRig&, SceneObject& b) { b.AddComponent<Engine::NavMeshAgent>(); }, 0, false},
        SourceCase{"BodyAbove",
                   [](NavRig& rig, SceneObject& b) {
                     // The box has no body of its own here. A body on an ancestor is enough to
                     // leave it out, since that body can move the box after the mesh is baked.
                     SceneObject& carrier = rig.Objects.CreateObject("Carrier", &rig.Level());
                     carrier.AddComponent<Engine::Rigidbody>();
                     b.SetParent(&carrier);
                   },
                   0, false}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(NavGeometrySource, PlacesShapesByTheirObjectsWorldTransform) {
  NavRig rig;
  SceneObject& parent = rig.Objects.CreateObject("Parent", &rig.Level());
  parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  parent.GetTransform().SetLocalScale(Vec3(2.0f));
  SceneObject& child = rig.Objects.CreateObject("Child", &parent);
  child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  child.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  auto& box = child.AddComponent<Engine::BoxCollider>();
  box.SetSize({4.0f, 1.0f, 1.0f});  // long along local x, which the turn points along world z
  box.SetCenter({0.0f, 0.5f, 0.0f});

  const Engine::NavInputGeometry g = Engine::CollectNavGeometry(rig.Level());
  // Starting with the bounds inside out lets the first vertex set both, and an empty result would
  // fail the checks below.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& v : g.Vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Centre at 10 + 2 * 1 = 12 across, 2 * 0.5 = 1 up; scaled edges 8 (along z), 2, 2.
  EXPECT_NEAR(lo.x, 11.0f, 1e-4f);
  EXPECT_NEAR(hi.x, 13.0f, 1e-4f);
  EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hi.y, 2.0f, 1e-4f);
  // The long edge of 4 doubles to 8 and lies half on either side of z = 0. The box is symmetric,
  // so the sign of the turn makes no difference.
  EXPECT_NEAR(lo.z, -4.0f, 1e-4f);
  EXPECT_NEAR(hi.z, 4.0f, 1e-4f);
}

// A level file with nested, turned and scaled parts, round shapes, and parts
// that must be left out.
constexpr const char* LevelJson = R"({
  "name": "Course",
  "position": [0, 0, 5],
  "components": [{"type": "BoxCollider", "Size": [40, 1, 14], "Center": [0, -0.5, 0]}],
  "children": [
    {"name": "Rock", "position": [4, 0, 2], "rotation": [0, 30, 0], "scale": [1, 2, 1],
     "components": [{"type": "SphereCollider", "Radius": 0.8}],
     "children": [{"name": "Post", "position": [0, 1, 0],
                   "components": [{"type": "CapsuleCollider", "Radius": 0.3, "Height": 2, "Direction": "Z"}]}]},
    {"name": "Wall", "layer": 9, "position": [-6, 1, 0],
     "components": [{"type": "BoxCollider", "Size": [0.5, 2, 8]}]},
    {"name": "Zone", "components": [{"type": "BoxCollider", "Size": [3, 3, 3], "IsTrigger": true}]},
    {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}]},
    {"name": "Crate", "position": [2, 3, -2],
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}],
     "children": [{"name": "Lid", "components": [{"type": "BoxCollider"}]}]},
    {"name": "Runner", "position": [-10, 0, 0], "components": [{"type": "NavMeshAgent", "Speed": 6, "Radius": 0.3}]}
  ]
})";

class NavLevelLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level files name their components by string, so these types must be known before a load.
    Engine::RegisterPhysicsTypes();
    Engine::RegisterNavTypes();
    _folder.Write("levels/course.json", LevelJson);
    _folder.Write("levels/bare.json",
                  R"({"name": "Bare", "components": [{"type": "BoxCollider", "IsTrigger": true}]})");
    _root = std::make_shared<Engine::ContentRoot>(_folder.Path());
  }

  // The cache and loader end with this call, and the prefab lives on through the returned shared
  // pointer. A failed load is reported with EXPECT, because ASSERT needs a function that returns
  // void, so callers test for null before going on.
  std::shared_ptr<const Engine::Prefab> Load(const std::string& file) {
    Engine::AssetCache cache;
    Engine::AssetLoader loader(_root, cache);
    loader.AddPostLoadStep(Engine::NavMeshBuildStep());
    Engine::AssetHandle handle = loader.Load(file);
    handle.WaitForCompletion();
    EXPECT_EQ(handle.Status(), Engine::AssetLoadStatus::Succeeded) << handle.Error();
    return handle.Result();
  }

  TempDir _folder;
  // Declared after the folder and so destroyed before it, while the files still exist.
  std::shared_ptr<Engine::ContentRoot> _root;
};

TEST_F(NavLevelLoad, TheWorkerBakesTheSameGeometryTheInstanceHas) {
  const auto level = Load("levels/course.json");
  ASSERT_NE(level, nullptr);
  const auto baked = level->Find<Engine::NavMesh>();
  ASSERT_NE(baked, nullptr) << "the post-load step attaches the mesh";
  EXPECT_FALSE(baked->IsEmpty());

  NavRig rig;
  SceneObject& instance = level->Instantiate(rig.Objects);
  const Engine::NavInputGeometry fromContent = Engine::CollectNavGeometry(level->Tree());
  const Engine::NavInputGeometry fromScene = Engine::CollectNavGeometry(instance);
  // Equal sizes are asserted first because the loop below indexes both arrays with one counter.
  ASSERT_EQ(fromContent.Vertices.size(), fromScene.Vertices.size());
  ASSERT_EQ(fromContent.Indices, fromScene.Indices);
  EXPECT_EQ(fromContent.Walkable, fromScene.Walkable);
  for (size_t i = 0; i < fromScene.Vertices.size(); ++i) {
    EXPECT_LT(Engine::Math::Distance(fromContent.Vertices[i], fromScene.Vertices[i]), 1e-4f) << "vertex " << i;
  }
  // Ground, sphere, capsule and wall; the trigger, the disabled, the inactive and the crate's parts are left out.
  EXPECT_GT(fromScene.TriangleCount(), 24u);
  EXPECT_FALSE(fromScene.Walkable.empty()) << "the wall is an obstacle";

  Engine::UseLevelNavMesh(*rig.Nav, *level, instance);
  // This compares pointers, so a second bake with equal content would fail.
  EXPECT_EQ(rig.Nav->Mesh(), baked) << "an instance where the bake assumed it uses the baked mesh";
  auto* runner = instance.Find("Runner")->GetComponent<Engine::NavMeshAgent>();
  ASSERT_NE(runner, nullptr);
  EXPECT_FLOAT_EQ(runner->Speed(), 6.0f);
  EXPECT_FLOAT_EQ(runner->Radius(), 0.3f);
  // The agent was created before the level's mesh was handed over, so setting the mesh has to
  // place it. It stands at x = -10, well inside ground that reaches from -20 to 20.
  EXPECT_TRUE(runner->IsOnNavMesh());
}

TEST_F(NavLevelLoad, AMovedInstanceIsBakedAgainWhereItStands) {
  const auto level = Load("levels/course.json");
  ASSERT_NE(level, nullptr);
  NavRig rig;
  SceneObject& instance = level->Instantiate(rig.Objects);
  instance.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
  Engine::UseLevelNavMesh(*rig.Nav, *level, instance);
  ASSERT_NE(rig.Nav->Mesh(), nullptr);
  // The mesh stored with the level was built for the position in the file, so a moved instance
  // must get a different one.
  EXPECT_NE(rig.Nav->Mesh(), level->Find<Engine::NavMesh>());
  // Half of the ground's 40 m width puts its edge at 100 - 20 = 80, and the mesh starts about 0.4
  // m further in, at 80.4.
  EXPECT_NEAR(rig.Nav->Mesh()->BoundsMin().x, 100.0f - 19.6f, 0.3f);
}

TEST_F(NavLevelLoad, ALevelWithoutGroundLoadsWithAnEmptyMesh) {
  // The capture has to be in place before the load, which is when the warning is logged.
  Engine::Log::ScopedCapture log;
  const auto level = Load("levels/bare.json");
  ASSERT_NE(level, nullptr);
  const auto mesh = level->Find<Engine::NavMesh>();
  // Lack of ground is no load failure: the level's one collider is a trigger and is left out, so
  // the mesh exists but holds nothing.
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->IsEmpty());
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "'levels/bare.json' has no walkable ground"));
}

}  // namespace
}  // namespace Tests
