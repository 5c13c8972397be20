// The glide of a plank onto its place: how fast it turns, and when it counts as arrived.
#include <gtest/gtest.h>

#include <cmath>

#include "game/race/LerpSystem.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

constexpr float Rad = Engine::Math::Deg2Rad;

// One plank gliding in its container's space towards `TargetPos` and the identity rotation.
struct GlideRig : RaceCoreRig {
  GlideRig() {
    Add<LerpSystem>();
    Init();
    plank = AddPlank({0.0f, 0.05f, 0.0f});
    Lerp& lerp = plank.Get<Lerp>();
    lerp.TargetPos = Target;
    lerp.TargetRot = Engine::Math::Identity;
  }
  Engine::Transform& Pose() const { return ObjectOf(plank).GetTransform(); }
  // One run of the system alone: no physics between.
  void Run(float dt) {
    Time->DeltaTime = dt;
    Group->Run();
  }
  static constexpr Engine::Vec3 Target{1.0f, 0.5f, 2.0f};
  Engine::Ecs::Entity plank;
};

// The angle left after the component-wise lerp of a turn of `degrees` about y
// towards the identity by t.
float AngleAfter(float degrees, float t) {
  const float half = 0.5f * degrees * Rad;
  return 2.0f * std::atan2((1.0f - t) * std::sin(half), (1.0f - t) * std::cos(half) + t) / Rad;
}

TEST(PlankGlide, TurnsTowardsItsRestingRotationAtThreePerSecond) {
  struct Step {
    float Dt;
    float T;  // 3 * dt, clamped to 1
  };
  for (const Step& step : {Step{0.05f, 0.15f}, Step{0.1f, 0.3f}, Step{0.2f, 0.6f}, Step{0.5f, 1.0f}}) {
    GlideRig rig;
    rig.Pose().SetLocalPosition(GlideRig::Target);  // already in place: only the turn is left
    rig.Pose().SetLocalRotation(Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    rig.Run(step.Dt);
    const float left = Engine::Math::Angle(rig.Pose().LocalRotation(), Engine::Math::Identity);
    EXPECT_NEAR(left, AngleAfter(90.0f, step.T), 0.05f) << step.Dt;
    EXPECT_EQ(rig.plank.Has<Lerp>(), step.T < 1.0f) << step.Dt;
  }
}

TEST(PlankGlide, ArrivesWithinAHundredthAndADegreeWithoutSnapping) {
  // Distance (along x) and angle (about y) from the target as the step leaves them.
  struct Pose {
    const char* Name;
    float Distance;
    float Degrees;
    bool Arrives;
  };
  const Pose rows[] = {
      {"CloseAndAligned", 0.009f, 0.9f, true},    {"InPlaceAndAligned", 0.0f, 0.0f, true},
      {"JustTooFar", 0.011f, 0.0f, false},        {"JustTooTurned", 0.0f, 1.1f, false},
      {"CloseButTooTurned", 0.009f, 1.1f, false}, {"AlignedButTooFar", 0.011f, 0.9f, false},
  };
  const float dt = 1.0f / 60.0f;
  const float t = 3.0f * dt;
  for (const Pose& row : rows) {
    GlideRig rig;
    // Start where one step of the glide brings the plank to the row's pose:
    // the horizontal gap shrinks by (1 - t); the angle is the inverse of AngleAfter.
    const float tanHalf = std::tan(0.5f * row.Degrees * Rad);
    const float half = std::atan(tanHalf) + std::asin(tanHalf * t / (1.0f - t) / std::sqrt(1.0f + tanHalf * tanHalf));
    rig.Pose().SetLocalPosition(GlideRig::Target + Engine::Vec3(row.Distance / (1.0f - t), 0.0f, 0.0f));
    rig.Pose().SetLocalRotation(Engine::Math::Euler(0.0f, 2.0f * half / Rad, 0.0f));
    rig.Run(dt);

    // Where the step left it, also when it arrived: the pose is not snapped to the target.
    const Engine::Vec3 at = rig.Pose().LocalPosition();
    ASSERT_NEAR(at.x - GlideRig::Target.x, row.Distance, 1e-5f) << row.Name;
    ASSERT_NEAR(Engine::Math::Angle(rig.Pose().LocalRotation(), Engine::Math::Identity), row.Degrees, 0.02f)
        << row.Name;
    EXPECT_EQ(!rig.plank.Has<Lerp>(), row.Arrives) << row.Name;
  }
}

}  // namespace
