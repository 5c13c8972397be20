/*
 * Runs navigation agents frame by frame on a small baked level and checks how they move, stop,
 * leave the mesh and return to it. The shared fixture lays ground, puts a block in the middle and
 * bakes the mesh, after which the tests add agents, give them destinations and advance time. Later
 * tests cover many agents in one world, agents that outlive their world, and agents that share an
 * object with a rigid body. The last one checks the agent's registered fields. Positions are
 * compared mostly across the ground, with height checked on its own where it matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace Tests {
namespace {

using Engine::NavMeshAgent;
using Engine::Vec3;

// The straight line to Goal is 16 m long and runs through the block, which covers x from -1 to 1
// and z from -3 to 3.
const Vec3 Start(-8.0f, 0.0f, 0.0f);
const Vec3 Goal(8.0f, 0.0f, 0.0f);

// Ground with a 2 m tall, 6 m wide block between Start and Goal.
class NavAgent : public ::testing::Test {
 protected:
  // The bake comes after both boxes are placed, since the mesh holds what stood in the level at
  // that moment. Agents added by the tests then find a finished mesh.
  explicit NavAgent(bool physics = false) : rig(physics) {
    rig.AddGround();
    rig.AddBox("Block", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 6.0f});
    rig.Bake();
  }
  Vec3 At(const NavMeshAgent& a) const { return a.GetTransform().Position(); }
  // Height does not count here, so tests that care about it compare y separately.
  bool Near(const NavMeshAgent& a, const Vec3& p, float within = 0.1f) const { return FlatDistance(At(a), p) < within; }

  NavRig rig;
};

TEST_F(NavAgent, WalksAroundAnObstacleAtTheSetSpeed) {
  // At 40 m/s² the agent reaches 4 m/s in 0.1 s, so the travel time below is close to path length
  // divided by speed.
  NavMeshAgent& agent = rig.AddAgent("Runner", Start, 4.0f, 40.0f);
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(Goal));
  rig.Frame();
  const float planned = agent.RemainingDistance();
  // The mesh keeps about 0.4 m from the block, so the way bends near (-1.4, 3.4) and (1.4, 3.4),
  // or the same points at negative z. That gives about 7.4 + 2.8 + 7.4 = 17.6 m.
  EXPECT_GT(planned, 17.0f) << "the way round the block is longer than the straight line";

  float fastest = 0.0f, widest = 0.0f;
  Vec3 last = At(agent);
  // The condition also records the walk as it goes. A result that is not above zero means the time
  // ran out before it held.
  const float took = rig.RunUntil(
      [&] {
        const Vec3 now = At(agent);
        // Speed is taken from the distance the object really moved in the frame, not from what the
        // agent reports as its velocity.
        fastest = std::max(fastest, FlatDistance(now, last) / NavRig::Dt);
        widest = std::max(widest, std::abs(now.z));
        EXPECT_FALSE(std::abs(now.x) < 1.0f && std::abs(now.z) < 3.0f)
            << "inside the block at " << now.x << ", " << now.z;
        EXPECT_NEAR(now.y, 0.0f, 0.05f);
        last = now;
        return Near(agent, Goal);
      },
      10.0f);
  ASSERT_GT(took, 0.0f) << "never arrived; it stands at " << At(agent).x << ", " << At(agent).z;
  EXPECT_LE(fastest, 4.0f * 1.01f);
  EXPECT_GE(fastest, 4.0f * 0.95f);
  EXPECT_GT(widest, 3.0f) << "went round the block's end";
  EXPECT_NEAR(took, planned / 4.0f, 0.8f) << "walked the planned way at about the set speed";
  // Arrival counts from 0.1 m away, so the agent gets another second to cover the rest and come to
  // a halt.
  rig.Run(1.0f);
  EXPECT_LT(Engine::Math::Magnitude(agent.Velocity()), 0.05f);
  EXPECT_NEAR(agent.RemainingDistance(), 0.0f, 0.1f);
}

TEST_F(NavAgent, SpeedsUpAtTheSetAccelerationAndFacesWhereItGoes) {
  // At z = 4.5 the way runs straight along x, clear of the block's side at z = 3, so no turn
  // disturbs the speed or the facing.
  NavMeshAgent& agent = rig.AddAgent("Runner", {-8.0f, 0.0f, 4.5f}, 4.0f, 2.0f);
  agent.SetDestination({8.0f, 0.0f, 4.5f});
  rig.Run(1.0f);
  // 2 m/s² for 1 s gives 2 m/s, still below the top speed of 4.
  EXPECT_NEAR(Engine::Math::Magnitude(agent.Velocity()), 2.0f, 0.25f);
  // A dot product above 0.95 allows about 18 degrees between the facing and the direction of
  // travel.
  EXPECT_GT(Engine::Math::Dot(agent.GetTransform().Forward(), Engine::Math::Right), 0.95f);
  agent.SetSpeed(1.0f);
  rig.Run(1.0f);
  EXPECT_NEAR(Engine::Math::Magnitude(agent.Velocity()), 1.0f, 0.05f) << "a new top speed applies at once";
}

TEST_F(NavAgent, AStoppedAgentBrakesAndStandsUntilItGoesOn) {
  NavMeshAgent& agent = rig.AddAgent("Runner", Start);
  agent.SetDestination(Goal);
  rig.Run(1.0f);
  agent.SetIsStopped(true);
  rig.Run(0.5f);
  // Taken after half a second of braking, so what follows measures standing still and not the
  // distance needed to stop.
  const Vec3 stoppedAt = At(agent);
  rig.Run(1.0f);
  EXPECT_LT(FlatDistance(At(agent), stoppedAt), 0.01f);
  EXPECT_LT(Engine::Math::Magnitude(agent.Velocity()), 0.01f);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_GT(agent.RemainingDistance(), 5.0f) << "it keeps its path while stopped";

  agent.SetIsStopped(false);
  EXPECT_GT(rig.RunUntil([&] { return Near(agent, Goal); }, 10.0f), 0.0f);
}

TEST_F(NavAgent, ADisabledAgentIsOffTheMeshAndComesBackWhereItsObjectIs) {
  NavMeshAgent& agent = rig.AddAgent("Runner", Start);
  agent.SetDestination(Goal);
  rig.Run(0.5f);
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  // Disabling takes the agent out of the world's count, whereas an enabled agent without a mesh
  // stays counted.
  EXPECT_EQ(rig.Nav->AgentCount(), 0);
  const Vec3 left = At(agent);
  rig.Run(0.5f);
  EXPECT_EQ(At(agent), left) << "a disabled agent does not move its object";

  // This spot is beside the block and 0.4 m above the ground. Enabling keeps the place across and
  // brings the height down to the mesh.
  const Vec3 moved(3.0f, 0.4f, -4.5f);
  agent.GetTransform().SetPosition(moved);
  agent.SetEnabled(true);
  ASSERT_TRUE(agent.IsOnNavMesh());
  EXPECT_LT(FlatDistance(At(agent), moved), 1e-3f) << "back on the mesh where its object stands";
  EXPECT_NEAR(At(agent).y, 0.0f, 0.05f);
  // No new destination is set after enabling, so arrival depends on the one given before.
  EXPECT_GT(rig.RunUntil([&] { return Near(agent, Goal); }, 10.0f), 0.0f) << "the destination was kept";
}

TEST_F(NavAgent, AnObjectMovedByOtherCodeIsFollowed) {
  NavMeshAgent& agent = rig.AddAgent("Runner", Start);
  agent.SetDestination(Goal);
  rig.Run(0.5f);
  agent.GetTransform().SetPosition({4.0f, 0.0f, 4.0f});
  rig.Frame();
  // The tolerance leaves room for the step the agent itself takes in this frame. An agent that
  // held on to its old place would pull the object back towards Start.
  EXPECT_LT(FlatDistance(At(agent), {4.0f, 0.0f, 4.0f}), 0.2f);
  EXPECT_GT(rig.RunUntil([&] { return Near(agent, Goal); }, 5.0f), 0.0f);
}

struct OffMeshCase {
  const char* Name;
  Vec3 Position;
  bool OnMesh;
};

class NavAgentPlacement : public NavAgent, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(NavAgentPlacement, IsOnTheMeshOnlyNearIt) {
  NavMeshAgent& agent = rig.AddAgent("Runner", GetParam().Position);
  EXPECT_EQ(agent.IsOnNavMesh(), GetParam().OnMesh);
  // The return value tells whether the agent could take the destination, and it is false for an
  // agent that is off the mesh.
  EXPECT_EQ(agent.SetDestination(Goal), GetParam().OnMesh);
  rig.Run(0.5f);
  if (!GetParam().OnMesh) {
    // Exact equality is intended: the object's position must not be written at all, not even with
    // a small correction.
    EXPECT_EQ(At(agent), GetParam().Position) << "an agent off the mesh leaves its object alone";
    EXPECT_EQ(Engine::Math::Magnitude(agent.Velocity()), 0.0f);
  }
}

// A height of 1.5 m is still close enough to be put on the ground, while 10 m above or 5 m below
// is not. The far case lies outside the ground, which reaches 15 m along x and 6 m along z.
INSTANTIATE_TEST_SUITE_P(NavAgent, NavAgentPlacement,
                         ::testing::Values(OffMeshCase{"OnTheGround", {-8.0f, 0.0f, 0.0f}, true},
                                           OffMeshCase{"AStepAboveIt", {-8.0f, 1.5f, 0.0f}, true},
                                           OffMeshCase{"HighAbove", {-8.0f, 10.0f, 0.0f}, false},
                                           OffMeshCase{"FarAway", {100.0f, 0.0f, 100.0f}, false},
                                           OffMeshCase{"Underground", {-8.0f, -5.0f, 0.0f}, false}),
                         [](const auto& c) { return std::string(c.param.Name); });

struct UnreachableCase {
  const char* Name;
  Vec3 Destination;
  Vec3 Expected;  // where it should end up, across
  float Within;
};

class NavAgentUnreachable : public NavAgent, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(NavAgentUnreachable, EndsAtTheNearestReachablePoint) {
  NavMeshAgent& agent = rig.AddAgent("Runner", Start);
  // Success here means the destination was accepted, not that it can be reached; the agent heads
  // for the closest point it can get to.
  ASSERT_TRUE(agent.SetDestination(GetParam().Destination));
  rig.Run(8.0f);
  EXPECT_LT(FlatDistance(At(agent), GetParam().Expected), GetParam().Within)
      << "stands at " << At(agent).x << ", " << At(agent).z;
  EXPECT_NEAR(At(agent).y, 0.0f, 0.05f);
  EXPECT_LT(Engine::Math::Magnitude(agent.Velocity()), 0.05f);
}

// The ground ends at z = 6, so the mesh ends near 6 - 0.4 = 5.6. For the block, x = 0.3 is nearer
// the side at x = 1, so the agent walks round to the far side and stands at about 1 + 0.4 = 1.4.
INSTANTIATE_TEST_SUITE_P(
    NavAgent, NavAgentUnreachable,
    ::testing::Values(UnreachableCase{"OffTheGround", {4.0f, 0.0f, 30.0f}, {4.0f, 0.0f, 5.6f}, 0.3f},
                      UnreachableCase{"BelowTheGround", {-4.0f, -20.0f, 2.0f}, {-4.0f, 0.0f, 2.0f}, 0.3f},
                      // The block's top is mesh too, but nothing leads up there.
                      UnreachableCase{"OnTopOfTheBlock", {0.3f, 2.0f, 0.0f}, {1.4f, 0.0f, 0.0f}, 0.3f}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(NavAgent, BrakesWithinTheStoppingDistance) {
  // From 4 m/s at 8 m/s² braking takes 4 * 4 / (2 * 8) = 1 m. Starting to brake 2 m out therefore
  // leaves about 1 m, inside the limits of 0.5 and 2 checked below.
  NavMeshAgent& agent = rig.AddAgent("Runner", {-8.0f, 0.0f, 4.5f}, 4.0f, 8.0f);
  agent.SetStoppingDistance(2.0f);
  agent.SetDestination({8.0f, 0.0f, 4.5f});
  rig.Run(8.0f);
  const float left = FlatDistance(At(agent), {8.0f, 0.0f, 4.5f});
  EXPECT_LE(left, 2.0f);
  EXPECT_GT(left, 0.5f) << "stopped short of the destination";
  EXPECT_LT(Engine::Math::Magnitude(agent.Velocity()), 0.01f);
  // Asking for the same destination again (as game code does every frame) keeps it standing.
  agent.SetDestination({8.0f, 0.0f, 4.5f});
  rig.Run(0.5f);
  // Setting the destination anew must not restart the walk and let the agent creep closer with
  // each request.
  EXPECT_NEAR(FlatDistance(At(agent), {8.0f, 0.0f, 4.5f}), left, 0.01f);
}

TEST_F(NavAgent, FollowsADestinationThatMovesEveryFrame) {
  NavMeshAgent& agent = rig.AddAgent("Runner", {-8.0f, 0.0f, -4.5f}, 4.0f, 40.0f);
  // The target walks 9 m along z, then 10 m along x, which takes 180 + 200 frames or about 6.3 s.
  // The agent is faster, at 4 m/s against 3, so it can catch up within the limit.
  Vec3 target(-2.0f, 0.0f, -4.5f);
  float took = rig.RunUntil(
      [&] {
        target.z = std::min(target.z + 0.05f, 4.5f);  // walks round the block's end at 3 m/s
        // The clamp above makes z exactly 4.5 in the end, so this comparison does come true
        // despite rounding in the repeated sums.
        if (target.z >= 4.5f) target.x = std::min(target.x + 0.05f, 8.0f);
        agent.SetDestination(target);
        return target.x >= 8.0f && Near(agent, target, 0.2f);
      },
      15.0f);
  EXPECT_GT(took, 0.0f) << "lost the moving target; it stands at " << At(agent).x << ", " << At(agent).z;
}

TEST_F(NavAgent, ChangingTheMeshPutsAgentsBackOnIt) {
  NavMeshAgent& agent = rig.AddAgent("Runner", Start);
  rig.Nav->SetMesh(nullptr);
  EXPECT_FALSE(agent.IsOnNavMesh());
  // The agent still belongs to the world without a mesh; it just has no place on one. That is why
  // the next bake can put it back without the agent being enabled again.
  EXPECT_EQ(rig.Nav->AgentCount(), 1);
  EXPECT_EQ(rig.Nav->AgentsOnMesh(), 0);
  rig.Bake();
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST(NavWorld, TakesInAgentsEnabledBeforeItAndAsManyAsThereAre) {
  Engine::Scene scene;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    Engine::SceneObject& o = scene.CreateObject("Runner" + std::to_string(i));
    // The agents stand from x = -12 to -12 + 0.6 * 39 = 11.4 in two rows at z = -2 and 2, all
    // within the ground's edges. Neighbours in a row are 1.2 m apart.
    o.GetTransform().SetPosition({-12.0f + 0.6f * static_cast<float>(i % 40), 0.0f, (i % 2) ? 2.0f : -2.0f});
    agents.push_back(&o.AddComponent<NavMeshAgent>());
  }
  Engine::SceneObject& level = scene.CreateObject("Level");
  level.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  level.AddComponent<Engine::BoxCollider>().SetSize({30.0f, 1.0f, 12.0f});

  // The world is made after the agents were enabled, so it has to find those already in the scene.
  // It is declared after the scene and therefore destroyed first.
  Engine::NavWorld world(scene);
  EXPECT_EQ(world.AgentCount(), 40);
  world.SetMesh(Engine::NavMesh::Build(Engine::CollectNavGeometry(level)));
  EXPECT_EQ(world.AgentsOnMesh(), 40);
  // They share one destination, so they crowd together, and avoiding each other must not push one
  // off the mesh.
  for (NavMeshAgent* a : agents) a->SetDestination({12.0f, 0.0f, 0.0f});
  for (int frame = 0; frame < 60; ++frame) world.Update(1.0f / 60.0f);
  EXPECT_TRUE(std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return a->IsOnNavMesh(); }));
}

TEST_F(NavAgent, AgentsLeaveTheCrowdWhenDestroyedAndOutliveTheirWorld) {
  NavMeshAgent& doomed = rig.AddAgent("Doomed", Start);
  NavMeshAgent& survivor = rig.AddAgent("Survivor", {-8.0f, 0.0f, 4.0f});
  doomed.SetDestination(Goal);
  survivor.SetDestination(Goal);
  rig.Run(0.2f);
  Engine::Destroy(doomed.Object());
  rig.Frame();
  // The count is read after a frame has run since the destroy call. From that call on, the
  // reference to the destroyed agent must not be used.
  EXPECT_EQ(rig.Nav->AgentCount(), 1);
  rig.Run(0.2f);
  EXPECT_TRUE(survivor.IsOnNavMesh());

  // The world goes away while its agent lives on, so the agent must let go of it. The calls below
  // would otherwise reach a destroyed world.
  rig.Nav.reset();
  EXPECT_FALSE(survivor.IsOnNavMesh());
  EXPECT_FALSE(survivor.SetDestination(Start));
  survivor.SetEnabled(false);
  survivor.SetEnabled(true);
  rig.Frame();
}

// With physics: the agent drives its body as a kinematic one, and a disabled
// agent leaves the body to physics.
class NavAgentBody : public NavAgent {
 protected:
  NavAgentBody() : NavAgent(true) {}
  // The object stays inactive until its components are set up. The agent then starts with the
  // body's kinematic flag already chosen, and that is the value it must restore when disabled.
  NavMeshAgent& AddRunner(bool kinematic = false) {
    Engine::SceneObject& o = rig.Objects.CreateObject("Runner", nullptr, false);
    o.GetTransform().SetPosition(Start);
    body = &o.AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(kinematic);
    body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
    o.SetActive(true);
    return agent;
  }
  // Null until AddRunner has been called; the scene object owns the body.
  Engine::Rigidbody* body = nullptr;
};

TEST_F(NavAgentBody, DrivesItsBodyKinematicallyAndHandsItBackWhenDisabled) {
  NavMeshAgent& agent = AddRunner();
  // AddRunner made the body non-kinematic, so the change comes from the agent taking over.
  EXPECT_TRUE(body->IsKinematic());
  agent.SetDestination(Goal);
  rig.Run(1.0f);
  EXPECT_GT(At(agent).x, Start.x + 2.0f);
  EXPECT_NEAR(At(agent).y, 0.0f, 0.05f) << "gravity does not pull a body the agent drives";
  EXPECT_NEAR(body->Position().x, At(agent).x, 0.1f) << "the body goes where the agent puts the object";

  agent.SetEnabled(false);
  EXPECT_FALSE(body->IsKinematic());
  // Lifting the object gives the body room to fall. Under earth gravity, 0.3 s of free fall is
  // about 0.44 m, well over the 0.2 m required.
  agent.GetTransform().SetPosition(At(agent) + Vec3(0.0f, 2.0f, 0.0f));
  const float lifted = At(agent).y;
  rig.Run(0.3f);
  EXPECT_LT(At(agent).y, lifted - 0.2f) << "physics lets the body fall";
}

TEST_F(NavAgentBody, KeepsABodyThatWasKinematicKinematic) {
  NavMeshAgent& agent = AddRunner(true);
  agent.SetEnabled(false);
  // The agent has to restore the earlier setting; simply switching kinematic off would hand this
  // body to gravity.
  EXPECT_TRUE(body->IsKinematic());
}

TEST_F(NavAgentBody, SwitchingBetweenAgentAndPhysicsEveryFrameStillGetsThere) {
  NavMeshAgent& agent = AddRunner();
  int frame = 0;
  const float took = rig.RunUntil(
      [&] {
        // The agent is enabled on even frames and disabled on odd ones. The next two calls run in
        // both states, so they must be harmless on a disabled agent.
        agent.SetEnabled(frame++ % 2 == 0);
        agent.SetIsStopped(false);
        agent.SetDestination(Goal);
        return Near(agent, Goal, 0.3f);
      },
      20.0f);
  EXPECT_GT(took, 0.0f) << "stuck at " << At(agent).x << ", " << At(agent).z;
}

TEST(NavTypes, TheAgentIsRegisteredWithItsFields) {
  Engine::RegisterNavTypes();
  // The second call checks that registering again does no harm, since several callers may each ask
  // for it.
  Engine::RegisterNavTypes();
  const auto* type = Engine::ComponentTypes().Find("NavMeshAgent");
  ASSERT_NE(type, nullptr);
  for (const char* name : {"Speed", "Acceleration", "AngularSpeed", "StoppingDistance", "Radius", "Height",
                           "BaseOffset", "UpdateRotation", "IsStopped"}) {
    EXPECT_NE(type->FindField(name), nullptr) << name;
  }
  // The component is made from its type alone, without a scene object, and its fields must still
  // be settable.
  auto made = type->Create();
  ASSERT_TRUE(type->FindField("Speed")->Set(*made, Engine::FieldValue(5.5f)));
  EXPECT_FLOAT_EQ(static_cast<NavMeshAgent&>(*made).Speed(), 5.5f);
  EXPECT_EQ(*type->FindField("Acceleration")->Default.As<float>(), 8.0f);
}

}  // namespace
}  // namespace Tests
