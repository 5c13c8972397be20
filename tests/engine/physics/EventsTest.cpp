// Contact-begin and trigger enter/exit events: when they come, who gets them and
// what the contact record says.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

using Log = std::vector<std::string>;

EventRecorder& Listen(SceneObject& o, Log& log) { return o.AddComponent<EventRecorder>(&log, o.Name()); }

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (const Collider* c : colliders) out.push_back(c->Object().Name());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(EventsTest, ALandingIsReportedOnceToBothSidesWithTheContact) {
  PhysicsRig rig;
  Log log;
  SceneObject& ground = rig.Ground(0.0f, 4);
  SceneObject& ball = rig.Ball({0, 2, 0});
  EventRecorder& ballEvents = Listen(ball, log);
  EventRecorder& groundEvents = Listen(ground, log);
  rig.Steps(240);  // lands, settles, sleeps
  // In the order the colliders joined the world.
  EXPECT_EQ(log, (Log{"Ground.Collision(Ball)", "Ball.Collision(Ground)"}));

  const Collision& hit = *ballEvents.LastCollision;
  EXPECT_EQ(hit.Collider.Get(), ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.Rigidbody.Get(), nullptr);
  EXPECT_EQ(hit.GameObject(), &ground);
  EXPECT_EQ(hit.GetTransform(), &ground.GetTransform());
  EXPECT_EQ(hit.Layer, 4);
  ASSERT_FALSE(hit.Contacts.empty());
  EXPECT_NEAR(hit.Contacts[0].Point.y, 0.0f, 0.05f);
  EXPECT_NEAR(glm::distance(hit.Normal(), Vec3(0, 1, 0)), 0.0f, 1e-3f);  // out of the ground, towards the ball
  // Falling 1.5 m takes it to about 5.4 m/s; seen from the ball the ground comes up.
  EXPECT_NEAR(hit.RelativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.5f), 0.3f);

  const Collision& seen = *groundEvents.LastCollision;
  EXPECT_EQ(seen.Rigidbody.Get(), &PhysicsRig::BodyOf(ball));
  EXPECT_EQ(seen.GameObject(), &ball);
  EXPECT_NEAR(glm::distance(seen.Normal(), Vec3(0, -1, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(seen.RelativeVelocity.y, -hit.RelativeVelocity.y, 1e-4f);

  // Lifted clear and dropped again: a second landing.
  ball.GetTransform().SetPosition({0, 3, 0});
  rig.Steps(120);
  EXPECT_EQ(ballEvents.Collisions, 2);
  EXPECT_EQ(groundEvents.Collisions, 2);
}

TEST(EventsTest, EventsWaitForDeliveryAfterTheStep) {
  PhysicsRig rig;
  Log log;
  Listen(rig.Ground(), log);
  rig.Ball({0, 0.6f, 0});
  rig.Physics.SyncFromScene();
  for (int i = 0; i < 10; ++i) rig.Physics.Step(Dt);
  rig.Physics.SyncToScene();
  EXPECT_TRUE(log.empty());
  rig.Physics.DeliverEvents();
  EXPECT_EQ(log, (Log{"Ground.Collision(Ball)"}));
  rig.Physics.DeliverEvents();
  EXPECT_EQ(log.size(), 1u);
}

TEST(EventsTest, AChildCollidersContactReachesItsObjectAndItsBodysObject) {
  PhysicsRig rig;
  Log log;
  rig.Ground();
  SceneObject& runner = rig.Make("Runner", {0, 2, 0});
  runner.AddComponent<Rigidbody>();
  SceneObject& foot = rig.Make("Foot", {0, 2, 0}, &runner);
  foot.AddComponent<SphereCollider>();
  Listen(runner, log);
  Listen(foot, log);
  rig.Steps(120);
  EXPECT_EQ(log, (Log{"Foot.Collision(Ground)", "Runner.Collision(Ground)"}));
  EXPECT_EQ(runner.GetComponent<EventRecorder>()->LastCollision->Collider->Object().Name(), "Ground");
}

TEST(EventsTest, TriggersReportEnterAndExitOnBothSides) {
  PhysicsRig rig;
  Log log;
  SceneObject& zone = rig.Box({0, 0, 0}, {4, 1, 4}, false, 0, "Zone");
  zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
  SceneObject& ball = rig.Ball({0, 2, 0});
  Listen(zone, log);
  Listen(ball, log);
  rig.Steps(40);
  EXPECT_EQ(log, (Log{"Zone.TriggerEnter(Ball)", "Ball.TriggerEnter(Zone)"}));
  rig.Steps(40);
  EXPECT_EQ(log, (Log{"Zone.TriggerEnter(Ball)", "Ball.TriggerEnter(Zone)", "Zone.TriggerExit(Ball)",
                      "Ball.TriggerExit(Zone)"}));
}

TEST(EventsTest, ATriggerOnABodysChildMovesWithItAndReportsToBoth) {
  PhysicsRig rig;
  Log log;
  SceneObject& runner = rig.Make("Runner", {0, 0, 0});
  Rigidbody& body = runner.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  SceneObject& sensor = rig.Make("Sensor", {0, 0, 1}, &runner);
  auto& reach = sensor.AddComponent<SphereCollider>();
  reach.SetIsTrigger(true);
  SceneObject& wall = rig.Box({5, 0, 1}, {1, 4, 1}, false, 0, "Wall");
  Listen(runner, log);
  Listen(sensor, log);
  Listen(wall, log);
  EXPECT_EQ(reach.AttachedRigidbody(), &body);
  body.SetVelocity({6, 0, 0});
  rig.Steps(45);  // 4.5 m: the sensor is in the wall
  EXPECT_EQ(log, (Log{"Sensor.TriggerEnter(Wall)", "Runner.TriggerEnter(Wall)", "Wall.TriggerEnter(Sensor)"}));
  // The sensor went along: a ray beside the wall finds it where the runner took it.
  const auto hit = rig.Physics.Raycast({4.2f, 5, 1}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Object, &sensor);
  EXPECT_EQ(hit->Rigidbody, &body);
  EXPECT_FALSE(rig.Physics.Raycast({4.2f, 5, 1}, {0, -1, 0}, 10.0f, std::nullopt, QueryTriggers::Ignore));
  EXPECT_EQ(Names(rig.Physics.OverlapSphere({4.5f, 0, 1}, 0.1f, std::nullopt, QueryTriggers::Collide)),
            (std::vector<std::string>{"Sensor", "Wall"}));
  rig.Steps(30);
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log[3], "Sensor.TriggerExit(Wall)");
}

TEST(EventsTest, WhichPairsReportAnything) {
  struct Case {
    const char* Name;
    bool MoverKinematic;
    bool MoverTrigger;
    bool TargetBody;  // a kinematic body, or static
    bool TargetTrigger;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases{
      // Nothing dynamic, nothing to push: no contact.
      {"kinematic into static", true, false, false, false, {}},
      {"kinematic into kinematic", true, false, true, false, {}},
      // Triggers need a body on one side, kinematic or not.
      {"kinematic into static trigger", true, false, false, true, {"Target.TriggerEnter(Mover)"}},
      {"kinematic trigger into static", true, true, false, false, {"Target.TriggerEnter(Mover)"}},
      // A trigger riding on a body enters a static trigger (what platforms count).
      {"dynamic trigger into static trigger", false, true, false, true, {"Target.TriggerEnter(Mover)"}},
      {"kinematic trigger into static trigger", true, true, false, true, {"Target.TriggerEnter(Mover)"}},
      {"dynamic into kinematic", false, false, true, false, {"Target.Collision(Mover)"}},
  };
  for (const Case& c : cases) {
    PhysicsRig rig;
    Log log;
    SceneObject& target = rig.Box({0, 0, 0}, {1, 1, 1}, c.TargetBody, 0, "Target");
    target.GetComponent<BoxCollider>()->SetIsTrigger(c.TargetTrigger);
    if (c.TargetBody) PhysicsRig::BodyOf(target).SetIsKinematic(true);
    Listen(target, log);
    SceneObject& mover = rig.Box({0, 0, -3}, {1, 1, 1}, true, 0, "Mover");
    mover.GetComponent<BoxCollider>()->SetIsTrigger(c.MoverTrigger);
    Rigidbody& body = PhysicsRig::BodyOf(mover);
    body.SetUseGravity(false);
    body.SetIsKinematic(c.MoverKinematic);
    for (int i = 1; i <= 30; ++i) {
      if (c.MoverKinematic) {
        body.MovePosition({0, 0, -3 + i * 0.1f});
      } else {
        body.SetVelocity({0, 0, 6});
      }
      rig.Steps(1);
    }
    // A trigger pair the mover leaves again would add an exit; keep to the first entry.
    if (log.size() > 1) log.resize(1);
    EXPECT_EQ(log, c.Expected) << c.Name;
  }
}

TEST(EventsTest, CallbacksMayDisableAndDestroyWhatTheyAreTold) {
  PhysicsRig rig;
  Log log;
  SceneObject& zone = rig.Box({0, 0, 0}, {4, 1, 4}, false, 0, "Zone");
  zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
  EventRecorder& zoneEvents = Listen(zone, log);
  SceneObject& first = rig.Ball({-1, 0, 0}, 0.3f, 0, "First");
  SceneObject& second = rig.Ball({1, 0, 0}, 0.3f, 0, "Second");
  // The zone swallows whatever enters it, and shuts itself on the first guest.
  struct Swallow : SceneComponent {
    void OnTriggerEnter(Collider& other) override {
      other.GetScene().Destroy(other.Object());
      GetComponent<BoxCollider>()->SetEnabled(false);
    }
  };
  zone.AddComponent<Swallow>();
  rig.Steps(1);
  rig.Manager.EndOfFrame();
  EXPECT_EQ(zoneEvents.Name, "Zone");
  // The zone's collider left the world in the first call: the second entry is dropped.
  EXPECT_EQ(log, (Log{"Zone.TriggerEnter(First)"}));
  EXPECT_EQ(rig.TheScene.FindObject("First"), nullptr);
  EXPECT_NE(&second, nullptr);
  rig.Steps(5);  // no exits for what is gone, no crash
  EXPECT_EQ(log.size(), 1u);
  (void)first;
}

TEST(EventsTest, DisabledComponentsHearNothing) {
  PhysicsRig rig;
  Log log;
  rig.Ground();
  SceneObject& ball = rig.Ball({0, 0.6f, 0});
  Listen(ball, log).SetEnabled(false);
  rig.Steps(30);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Tests
