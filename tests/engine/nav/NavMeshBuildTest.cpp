/*
 * Builds navigation meshes from simple boxes and checks their extent, what happens when no usable
 * ground is left, and which obstacles and slopes a path can cross. Some tests bake a scene through
 * the rig, while the empty-mesh cases pass hand-made triangles straight to the builder.
 * Reachability is judged by the last point of a calculated path, because a path to an unreachable
 * goal still leads to the nearest point that can be reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace Tests {
namespace {

using Engine::LogLevel;
using Engine::NavInputGeometry;
using Engine::NavMesh;
using Engine::Vec3;

TEST(NavMeshBuild, FlatGroundGivesAMeshErodedByTheAgentRadius) {
  NavRig rig;
  rig.AddGround();
  const auto mesh = rig.Bake();
  ASSERT_FALSE(mesh->IsEmpty());
  EXPECT_GT(mesh->PolygonCount(), 0);
  // The ground is 30 x 12; the mesh keeps about 0.4 m from its edges.
  EXPECT_NEAR(mesh->BoundsMin().x, -14.6f, 0.25f);
  EXPECT_NEAR(mesh->BoundsMax().z, 5.6f, 0.25f);
  EXPECT_NEAR(mesh->BoundsMax().y, 0.0f, 0.05f);

  // The point hangs 1 m above the ground, within the search range, and the answer lies straight
  // below it.
  const auto onGround = mesh->SamplePosition({3.0f, 1.0f, 2.0f}, 1.0f);
  ASSERT_TRUE(onGround.has_value());
  EXPECT_NEAR(onGround->x, 3.0f, 1e-3f);
  EXPECT_NEAR(onGround->z, 2.0f, 1e-3f);
  EXPECT_NEAR(onGround->y, 0.0f, 0.05f);
  // The mesh ends near z = 5.6, so z = 9 is about 3.4 m away and out of the 1 m range. The next
  // point is out of range by its height.
  EXPECT_FALSE(mesh->SamplePosition({3.0f, 0.0f, 9.0f}, 1.0f).has_value());
  EXPECT_FALSE(mesh->SamplePosition({3.0f, 6.0f, 2.0f}, 1.0f).has_value());
}

struct EmptyCase {
  const char* Name;
  std::function<NavInputGeometry()> Make;
};

class NavMeshEmpty : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(NavMeshEmpty, GivesAnEmptyMeshAndAWarning) {
  // Must exist before the build below, or the warnings would be missed.
  Engine::Log::ScopedCapture log;
  const auto mesh = NavMesh::Build(GetParam().Make(), {}, "the test level");
  // The builder returns an empty mesh and not null, so callers can query it without a special
  // case.
  EXPECT_TRUE(mesh->IsEmpty());
  EXPECT_EQ(mesh->PolygonCount(), 0);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "the test level")) << "no warning naming the level";
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "navigation mesh is empty"));
  // Even a range of 50 m finds nothing, so the empty result does not come from searching too
  // narrowly.
  EXPECT_FALSE(mesh->SamplePosition({0.0f, 0.0f, 0.0f}, 50.0f).has_value());
  EXPECT_TRUE(mesh->CalculatePath({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}).empty());

  // Agents in a world with such a mesh are simply off it.
  NavRig rig;
  rig.Nav->SetMesh(mesh);
  auto& agent = rig.AddAgent("Runner", {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 0.0f}));
  rig.Run(0.2f);
  EXPECT_EQ(agent.GetTransform().Position(), Vec3(0.0f));
}

// Makes the triangles of one box without a scene. The box is tilted about its own centre around z
// and then moved into place.
NavInputGeometry Box(const Vec3& center, const Vec3& size, bool walkable, float tiltDegrees = 0.0f) {
  NavInputGeometry g;
  const Engine::Mat4 at =
      glm::translate(Engine::Mat4(1.0f), center) * glm::mat4_cast(Engine::Math::Euler(0.0f, 0.0f, tiltDegrees));
  g.AddBox(at, Vec3(0.0f), size, walkable);
  return g;
}

INSTANTIATE_TEST_SUITE_P(NavMeshBuild, NavMeshEmpty,
                         ::testing::Values(EmptyCase{"NoGeometry", [] { return NavInputGeometry{}; }},
                                           EmptyCase{"OnlyObstacles",
                                                     [] {
                                                       // The top is flat and wide enough to stand on, so
                                                       // the walkable mark alone rules it out.
                                                       return Box({0, 0, 0}, {20, 1, 20}, false);
                                                     }},
                                           EmptyCase{"OnlyGroundTooSteep",
                                                     [] {
                                                       // This one is marked walkable, and it is the 60
                                                       // degree slope that rules it out.
                                                       return Box({0, 0, 0}, {20, 0.2f, 20}, true, 60.0f);
                                                     }},
                                           EmptyCase{
                                               "GroundTooLowUnderACeiling",
                                               [] {
                                                 NavInputGeometry g = Box({0, -0.5f, 0}, {20, 1, 20}, true);
                                                 // The ceiling's underside is at 1.5 - 0.5 = 1. It
                                                 // covers the whole ground, leaving no open strip,
                                                 // and is marked as an obstacle so that its own top
                                                 // does not count as ground.
                                                 g.Append(Box({0, 1.5f, 0}, {20, 1, 20}, false));  // 1 m of head room
                                                 return g;
                                               }},
                                           EmptyCase{"VertexNotANumber",
                                                     [] {
                                                       NavInputGeometry g = Box({0, -0.5f, 0}, {20, 1, 20}, true);
                                                       // One bad coordinate is enough to empty the whole
                                                       // mesh, although the other vertices are usable.
                                                       g.Vertices[3].y = std::numeric_limits<float>::quiet_NaN();
                                                       return g;
                                                     }},
                                           EmptyCase{"IndexOutOfRange",
                                                     [] {
                                                       NavInputGeometry g = Box({0, -0.5f, 0}, {20, 1, 20}, true);
                                                       // Twelve triangles use at most 36 vertices, so 99
                                                       // points past the end of the array.
                                                       g.Indices.back() = 99;
                                                       return g;
                                                     }}),
                         [](const auto& c) { return std::string(c.param.Name); });

// The end of a path, and whether it got where it was asked to go.
struct PathEnd {
  Vec3 Point{0.0f};
  bool Reached = false;
};
PathEnd EndOf(const NavMesh& mesh, const Vec3& from, const Vec3& to) {
  const std::vector<Vec3> path = mesh.CalculatePath(from, to);
  // The last point of an empty path does not exist; the default result says "not reached".
  if (path.empty()) return {};
  // Height is compared separately because the flat distance ignores it. Without that, a path
  // ending on the ground beneath a platform would count as having reached its top.
  return {path.back(), FlatDistance(path.back(), to) < 0.2f && std::abs(path.back().y - to.y) < 0.3f};
}

struct CrossingCase {
  const char* Name;
  int Layer;
  Vec3 Size;
  bool Crossable;
};

class NavMeshCrossing : public ::testing::TestWithParam<CrossingCase> {};

// A bar across the whole ground between the two ends of the path.
TEST_P(NavMeshCrossing, GroundCanBeClimbedObstaclesCannot) {
  NavRig rig;
  rig.AddGround();
  const CrossingCase& c = GetParam();
  // Raising the centre by half the height rests the bar on the ground at y = 0.
  rig.AddBox("Bar", {0.0f, c.Size.y * 0.5f, 0.0f}, c.Size, c.Layer);
  const auto mesh = rig.Bake();
  const PathEnd end = EndOf(*mesh, {-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f});
  EXPECT_EQ(end.Reached, c.Crossable) << "path ends at x = " << end.Point.x;
  if (!c.Crossable) {
    // The path starts at x = -6, so stopping short of the bar leaves x negative. An empty path
    // would report x = 0 and fail here as well.
    EXPECT_LT(end.Point.x, 0.0f) << "an unreachable goal leads to the nearest reachable point";
  }
}

// Bars 12 m deep span the whole ground. The one of 7 m leaves (12 - 7) / 2 = 2.5 m at either end,
// or about 1.7 m once 0.4 m is taken off both sides.
INSTANTIATE_TEST_SUITE_P(NavMeshBuild, NavMeshCrossing,
                         ::testing::Values(CrossingCase{"LowStepOnGroundLayer", 0, {1.0f, 0.3f, 12.0f}, true},
                                           CrossingCase{"LowStepOnOtherLayer", 8, {1.0f, 0.3f, 12.0f}, false},
                                           CrossingCase{"WallOnGroundLayer", 0, {0.5f, 3.0f, 12.0f}, false},
                                           CrossingCase{"WallOnOtherLayer", 9, {0.5f, 3.0f, 12.0f}, false},
                                           CrossingCase{"WallWithAGap", 9, {0.5f, 3.0f, 7.0f}, true}),
                         [](const auto& c) { return std::string(c.param.Name); });

struct RampCase {
  float Degrees;
  bool Walkable;
};

class NavMeshRamp : public ::testing::TestWithParam<RampCase> {};

// A ramp up onto a 2 m platform; too steep a ramp leaves the platform an island.
TEST_P(NavMeshRamp, LeadsOntoThePlatformWhenFlatEnough) {
  NavRig rig;
  rig.AddGround();
  const float a = GetParam().Degrees * Engine::Math::Deg2Rad;
  // The slope rises 2 m, so its length and its run along x follow from the angle. At 20 degrees
  // they are about 5.85 and 5.49 m, at 60 degrees 2.31 and 1.15 m.
  const float length = 2.0f / std::sin(a), run = 2.0f * std::cos(a) / std::sin(a);
  const Vec3 topMiddle(2.0f + run * 0.5f, 1.0f, 0.0f);
  const Vec3 normal(-std::sin(a), std::cos(a), 0.0f);
  // The box is 0.2 m thick, so its centre sits 0.1 m below the surface along the normal. The
  // walking surface then runs from the ground at x = 2 to the platform's top edge.
  rig.AddBox("Ramp", topMiddle - normal * 0.1f, {length, 0.2f, 4.0f}, 0,
             Engine::Math::Euler(0.0f, 0.0f, GetParam().Degrees));
  // The platform is 6 m long, so a centre 3 m beyond the ramp's end makes the two meet without a
  // gap.
  rig.AddBox("Platform", {2.0f + run + 3.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f});
  const auto mesh = rig.Bake();
  const Vec3 onTop(2.0f + run + 3.0f, 2.0f, 0.0f);
  // This shows that the goal itself is on the mesh, so a path that falls short must be due to the
  // ramp.
  ASSERT_TRUE(mesh->SamplePosition(onTop, 0.5f).has_value()) << "the platform's top is walkable either way";
  const PathEnd end = EndOf(*mesh, {-8.0f, 0.0f, 0.0f}, onTop);
  EXPECT_EQ(end.Reached, GetParam().Walkable) << "path ends at " << end.Point.x << ", " << end.Point.y;
  if (!GetParam().Walkable) {
    EXPECT_LT(end.Point.y, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(NavMeshBuild, NavMeshRamp, ::testing::Values(RampCase{20.0f, true}, RampCase{60.0f, false}),
                         [](const auto& c) { return std::to_string(static_cast<int>(c.param.Degrees)) + "Degrees"; });

}  // namespace
}  // namespace Tests
