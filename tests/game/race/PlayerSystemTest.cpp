/*
 * Feeds scripted touches to the player system and checks how they become a steering direction, a
 * facing and a capped speed. The rig puts one player on the ground in play; its hold and release
 * helpers each change the global input and then advance one frame, so a drag takes at least two
 * holds: the first sets the origin, the next steers away from it. The tests read the system's
 * joystick state and the body's velocity, on the ground, in the air, out of play, lifted by a
 * geyser and knocked down.
 */
#include "game/race/PlayerSystem.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/scene_bridges/InputTags.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

constexpr float Screen = 1000.0f;  // square, so pixels / 1000 are the normalised units

// The joystick distances are in normalised units: on this screen the dead zone of 0.02 is 20
// pixels and the full zone of 0.1 is 100.
PlayerConfig Joystick(bool floating) {
  PlayerConfig c;
  c.Speed = 5.0f;
  c.BoostedSpeed = 8.0f;
  c.Acseleration = 1.0f;
  c.MovementForce = 30.0f;
  c.BoostedMovementForce = 60.0f;
  c.DeadZoneOfJoystick = 0.02f;
  c.MaxZoneOfJoystick = 0.1f;
  c.MaxFloatingDistance = 0.15f;
  c.FloatingJoystick = floating;
  return c;
}

struct PlayerRig : RaceCoreRig {
  // The input is global, so it is reset before the system starts, or a touch from an earlier test
  // could steer this player.
  explicit PlayerRig(bool floating = true) : config(Joystick(floating)) {
    Engine::MainInput().Reset();
    Engine::MainInput().SetScreen(static_cast<int>(Screen), static_cast<int>(Screen), 1.0f);
    system = &Add<PlayerSystem>(config);
    Init();
    runner = AddCharacter("Player", {0.0f, 0.0f, 0.0f});
    MakeCompetitor(runner, 0);
    EnterState<Modules::EventGroup::GamePlayState>();
    Frames(10);  // settle on the ground
  }
  // Leaves no finger down for whatever test runs next.
  ~PlayerRig() { Engine::MainInput().Reset(); }

  // One frame with the finger at `p` (normalised), or lifted.
  void Hold(Engine::Vec2 p) {
    // The hold entity is made on the first call and reused until Release destroys it, so repeated
    // holds count as one touch.
    if (!_hold.IsAlive()) _hold = World.NewEntity(), _hold.Get<Modules::UserInput::OnScreenHold>();
    // Sent as Down in every call, also when the finger has only moved; the input takes pixels.
    Engine::MainInput().Apply(Engine::PointerAction::Down, p * Screen);
    Frame();
  }
  // May be called repeatedly: the entity is destroyed only once, and later calls just pass a frame
  // with the finger up.
  void Release() {
    if (_hold.IsAlive()) _hold.Destroy();
    // Lifted where it last was, so the release itself adds no drag.
    Engine::MainInput().Apply(Engine::PointerAction::Up, Engine::MainInput().PointerPosition());
    Frame();
  }
  Engine::Vec3 Velocity() const { return runner.Body->Velocity(); }
  float FlatSpeed() const { return glm::length(Engine::Vec2(Velocity().x, Velocity().z)); }

  PlayerConfig config;
  // Points to the system added to the rig, for reading its joystick state.
  PlayerSystem* system = nullptr;
  Runner runner;

 private:
  Engine::Ecs::Entity _hold;
};

TEST(PlayerSystem, FirstTouchPlacesTheOriginAndTheDeadZoneNeverSteers) {
  PlayerRig rig;
  rig.Hold({0.5f, 0.5f});
  EXPECT_EQ(rig.system->HoldOrigin(), Engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(rig.system->Direction(), Engine::Vec2(0.0f));
  // 0.01 from the origin, half the dead zone.
  rig.Hold({0.51f, 0.5f});  // inside the dead zone
  rig.Hold({0.5f, 0.5f});   // held still
  EXPECT_EQ(rig.system->Direction(), Engine::Vec2(0.0f));
  EXPECT_LT(rig.FlatSpeed(), 1e-3f);  // before any steering the player stays put
}

TEST(PlayerSystem, DragSteersAlongScreenAxesAndLiftOffKeepsRunning) {
  PlayerRig rig;
  rig.Hold({0.5f, 0.5f});
  rig.Hold({0.5f, 0.55f});  // up the screen: world +z, at half the full factor
  EXPECT_NEAR(rig.system->Direction().y, 1.0f, 1e-5f);
  // The drag of 0.05 is divided by the full zone of 0.1; the dead zone is not subtracted first.
  EXPECT_NEAR(rig.system->DragFactor(), 0.5f, 1e-4f);
  EXPECT_NEAR(rig.runner.Object->GetTransform().Forward().z, 1.0f, 1e-4f);
  // 0.1 from the origin is exactly the full zone, and still under the floating distance of 0.15,
  // so the origin stays where it was.
  rig.Hold({0.6f, 0.5f});  // right: world +x, full factor
  EXPECT_NEAR(rig.system->Direction().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rig.system->DragFactor(), 1.0f, 1e-5f);
  // A second of steady steering gives the force time to build up speed against the cap.
  for (int i = 0; i < 60; ++i) rig.Hold({0.6f, 0.5f});
  EXPECT_GT(rig.Velocity().x, 0.0f);
  EXPECT_LE(rig.FlatSpeed(), rig.config.Speed + 1e-3f);

  // Released, it runs on in the last direction at the capped pace.
  for (int i = 0; i < 60; ++i) rig.Release();
  EXPECT_NEAR(rig.FlatSpeed(), rig.config.Speed, 0.2f);
  EXPECT_GT(rig.Velocity().x, 0.0f);
  EXPECT_NEAR(rig.system->Direction().x, 1.0f, 1e-5f);
}

TEST(PlayerSystem, FloatingOriginTrailsTheFingerOnlyWhenFloating) {
  struct Case {
    bool floating;
    Engine::Vec2 origin;
  };
  // The floating origin is dragged to 0.15 behind the finger, 0.6 - 0.15 = 0.45, while the fixed
  // one stays at the first touch. Either way the drag exceeds the full zone, so the factor is
  // clamped to 1.
  for (const Case& c : {Case{true, {0.45f, 0.5f}}, Case{false, {0.2f, 0.5f}}}) {
    PlayerRig rig(c.floating);
    rig.Hold({0.2f, 0.5f});
    rig.Hold({0.6f, 0.5f});  // 0.4 away: beyond the floating distance 0.15
    EXPECT_NEAR(rig.system->HoldOrigin().x, c.origin.x, 1e-5f) << c.floating;
    EXPECT_NEAR(rig.system->HoldOrigin().y, c.origin.y, 1e-5f) << c.floating;
    EXPECT_NEAR(rig.system->DragFactor(), 1.0f, 1e-5f) << c.floating;
  }
}

TEST(PlayerSystem, AirborneAndOutOfPlayCaps) {
  PlayerRig rig;
  rig.Hold({0.5f, 0.5f});
  for (int i = 0; i < 60; ++i) rig.Hold({0.6f, 0.5f});
  // The player must be running already, or the caps below would hold trivially.
  ASSERT_GT(rig.FlatSpeed(), 1.0f);
  EXPECT_TRUE(rig.runner.Data().Grounded);

  // Thrown up: off the ground the horizontal speed is held at 0.5.
  rig.runner.Body->SetVelocity({4.0f, 6.0f, 0.0f});
  // The ground test may still reach the floor in the first frames of the jump, so this waits for
  // take-off, 15 frames at most.
  for (int i = 0; i < 15 && rig.runner.Data().Grounded; ++i) rig.Frame();
  EXPECT_FALSE(rig.runner.Data().Grounded);
  EXPECT_LE(rig.FlatSpeed(), PlayerSystem::AirborneSpeedCap + 0.05f);
  EXPECT_GT(rig.runner.Data().FlyTimer, 0.0f);

  // Out of play the character stops horizontally every frame, while gravity still acts.
  rig.ClearStates();
  rig.runner.Body->SetVelocity({3.0f, 0.0f, 3.0f});
  rig.Frame();
  EXPECT_LT(rig.FlatSpeed(), 1e-4f);
  EXPECT_LT(rig.Velocity().y, 0.0f);
}

TEST(PlayerSystem, GeyserLiftFreezesHorizontalMotionUnlessTheScreenIsHeld) {
  PlayerRig rig;
  rig.Hold({0.5f, 0.5f});
  for (int i = 0; i < 30; ++i) rig.Hold({0.6f, 0.5f});
  // The finger has to be up here, since a held screen lifts the freeze.
  rig.Release();
  rig.runner.Entity.Get<Geysered>();
  rig.Frame();
  EXPECT_LT(rig.FlatSpeed(), 1e-4f);
  EXPECT_TRUE(Engine::HasAny(rig.runner.Body->Constraints(), Engine::RigidbodyConstraints::FreezePositionX));

  // Set again so that the second half does not depend on what the previous frame did with the
  // component.
  rig.runner.Entity.Get<Geysered>();
  rig.Hold({0.6f, 0.5f});
  // Holding the screen releases the frozen axis, but the player then steers only within the
  // airborne cap.
  EXPECT_FALSE(Engine::HasAny(rig.runner.Body->Constraints(), Engine::RigidbodyConstraints::FreezePositionX));
  EXPECT_LE(rig.FlatSpeed(), PlayerSystem::AirborneSpeedCap + 1e-3f);
}

// One frame of play, with the finger held up the screen (steering towards +z), for
// a player standing on a platform of some layer and moving at 15 m/s towards +x.
TEST(PlayerSystem, GroundLayerBoostAndKnockdownSetTheSpeedLimit) {
  struct Limit {
    const char* Name;
    int Layer;  // of the platform under the player
    bool Boosted;
    bool Knocked;
    // Where the ground test runs, this is the opposite of the expected result, so the flag has to
    // change. For a knocked down player it is the opposite of what the test would find, so the
    // flag has to stay.
    bool GroundedBefore;
    bool Grounded;  // afterwards
    float Speed;    // horizontal, afterwards
  };
  // The length of the starting velocity (12, 0, 9), above even the boosted cap of 8, so a cap that
  // applies is bound to show.
  const float untouched = 15.0f;
  const Limit rows[] = {
      {"Layer0IsGround", 0, false, false, false, true, 5.0f},
      {"BoostedOnTheGround", 0, true, false, false, true, 8.0f},
      {"Layer8IsNoGround", 8, false, false, true, false, 0.5f},
      {"RivalGroundIsNoGroundForThePlayer", 11, false, false, true, false, 0.5f},
      {"BoostedInTheAir", 8, true, false, true, false, 0.5f},
      {"KnockedDownOnTheGround", 0, false, true, false, false, untouched},
      {"KnockedDownBoostedInTheAir", 8, true, true, true, true, untouched},
  };
  const Engine::Vec3 platform(10.0f, 0.5f, 0.0f);
  const Engine::Vec3 start(12.0f, 0.0f, 9.0f);
  for (const Limit& row : rows) {
    PlayerRig rig;
    // Centred at 0.5 and 1 m high, so its top is at height 1, where the player is put below.
    rig.Scene.AddBox("Platform", platform, {2.0f, 1.0f, 2.0f}, row.Layer);
    rig.Hold({0.5f, 0.5f});
    rig.Hold({0.5f, 0.6f});
    ASSERT_NEAR(rig.system->Direction().y, 1.0f, 1e-5f);

    Engine::Transform& t = rig.runner.Object->GetTransform();
    // Faces +x while the steering points to +z, so a turn, or the lack of one, can be seen.
    t.SetPositionAndRotation({platform.x, 1.0f, platform.z}, Engine::Math::LookRotation({1.0f, 0.0f, 0.0f}));
    // Passes the moved player and the new platform to physics before the ground test looks for
    // them.
    rig.Scene.Physics->SyncFromScene();
    rig.runner.Body->SetVelocity(start);
    if (row.Boosted) rig.runner.Entity.Get<Boosted>().Timer = 10.0f;
    if (row.Knocked) rig.runner.Entity.Get<Knockdown>().Timer = 1.0f;
    rig.runner.Data().Grounded = row.GroundedBefore;
    // Not zero, so a knocked down player's untouched air time can be told from one that was
    // cleared.
    rig.runner.Data().FlyTimer = 0.3f;

    // Hold would advance a whole frame; here the touch is applied by hand and only the systems
    // run, so the speed is read as they set it.
    Engine::MainInput().Apply(Engine::PointerAction::Down, Engine::Vec2(0.5f, 0.6f) * Screen);
    rig.Time->DeltaTime = RaceCoreRig::Dt;
    rig.Group->Run();

    EXPECT_EQ(rig.runner.Data().Grounded, row.Grounded) << row.Name;
    EXPECT_NEAR(rig.FlatSpeed(), row.Speed, 1e-3f) << row.Name;
    if (row.Knocked) {
      // Left alone: no ground test, no steering, no cap.
      EXPECT_FLOAT_EQ(rig.runner.Data().FlyTimer, 0.3f) << row.Name;
      EXPECT_NEAR(glm::distance(rig.Velocity(), start), 0.0f, 1e-4f) << row.Name;
      EXPECT_NEAR(t.Forward().x, 1.0f, 1e-4f) << row.Name;
    } else {
      EXPECT_NEAR(t.Forward().z, 1.0f, 1e-4f) << row.Name << ": turned to the steering";
    }
  }
}

}  // namespace
