#include "game/race/PlankSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/sdk/Haptics.h"
#include "game/utils/VibroService.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

struct PlankRig : RaceCoreRig {
  PlankRig() : colors(Colors(2)) {
    Add<PlankSystem>(*colors);
    Init();
  }
  bool Carried(const Runner& r, Engine::Ecs::Entity plank) const {
    return RaceCoreRig::ObjectOf(plank).GetTransform().Parent() == &r.Anchor();
  }
  std::shared_ptr<ColorConfig> colors;
};

TEST(PlankSystem, FirstHolderInReachTakesTheFreePlankInItsColour) {
  PlankRig rig;
  auto a = rig.AddCharacter("A", {0.0f, 0.0f, 0.0f});
  auto b = rig.AddCharacter("B", {1.0f, 0.0f, 0.0f});
  RaceCoreRig::MakeCompetitor(a, 1);
  RaceCoreRig::MakeCompetitor(b, 2);
  a.Data().ColorId = 1;
  for (const auto* r : {&a, &b}) r->Data().Grounded = true;
  Engine::Ecs::Entity plank = rig.AddPlank({0.5f, 0.05f, 0.5f});  // within 1.5 of both
  Engine::Ecs::Entity far = rig.AddPlank({8.0f, 0.05f, 0.0f});
  rig.Frame();

  EXPECT_TRUE(rig.Carried(a, plank));
  EXPECT_FALSE(rig.Carried(b, plank));
  EXPECT_TRUE(plank.Get<Plank>().InHolder);
  EXPECT_FALSE(far.Get<Plank>().InHolder);
  EXPECT_EQ(plank.Get<Plank>().Renderer.Get()->SharedMaterial(), rig.colors->Planks[1].Get());
  ASSERT_TRUE(plank.Has<Lerp>());
  EXPECT_EQ(plank.Get<Lerp>().TargetPos, Engine::Vec3(0.0f));  // the bottom of the stack
  Engine::Rigidbody* body = RaceCoreRig::ObjectOf(plank).GetComponent<Engine::Rigidbody>();
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  // Carried, it rides the stack outside the physics world; the free one is in it.
  EXPECT_FALSE(rig.InPhysics(plank));
  EXPECT_TRUE(rig.InPhysics(far));

  // The next one goes on top.
  Engine::Ecs::Entity second = rig.AddPlank({0.0f, 0.05f, -0.5f});
  rig.Frame();
  EXPECT_TRUE(rig.Carried(a, second));
  EXPECT_EQ(second.Get<Lerp>().TargetPos, a.Entity.Get<PlankHolder>().Offset);
}

TEST(PlankSystem, DropsScatterTheStackAndLockPickupForASecond) {
  enum class Cause { Knockdown, Airborne, Loser };
  for (Cause cause : {Cause::Knockdown, Cause::Airborne, Cause::Loser}) {
    PlankRig rig;
    auto a = rig.AddCharacter("A", {0.0f, 0.0f, 0.0f});
    RaceCoreRig::MakeCompetitor(a, 1);
    a.Data().Grounded = true;
    Engine::Ecs::Entity p0 = rig.AddPlank({0.0f, 0.05f, 0.0f});
    Engine::Ecs::Entity p1 = rig.AddPlank({0.3f, 0.05f, 0.0f});
    rig.Frame();
    ASSERT_EQ(a.Anchor().ChildCount(), 2);

    switch (cause) {
      case Cause::Knockdown:
        a.Entity.Get<Knockdown>().Timer = 0.1f;
        break;
      case Cause::Airborne:
        a.Data().Grounded = false;
        break;
      case Cause::Loser:
        a.Entity.Get<LooseTag>();
        break;
    }
    rig.Frame();
    const int c = static_cast<int>(cause);
    EXPECT_EQ(a.Anchor().ChildCount(), 0) << c;
    for (Engine::Ecs::Entity p : {p0, p1}) {
      const Plank& plank = p.Get<Plank>();
      EXPECT_FALSE(plank.InHolder) << c;
      EXPECT_FALSE(p.Has<Lerp>()) << c;
      // Losers drop before the planks' clocks tick in the same run, the others after.
      const float lock = cause == Cause::Loser ? PlankSystem::DropLock - RaceCoreRig::Dt : PlankSystem::DropLock;
      EXPECT_NEAR(plank.Timer, lock, 1e-6f) << c;
      EXPECT_EQ(plank.Renderer.Get()->SharedMaterial(), rig.colors->DefaultPlank.Get()) << c;
      // Into the character's container, free and flung away horizontally at 10.
      EXPECT_EQ(RaceCoreRig::ObjectOf(p).GetTransform().Parent(), &rig.Container->GetTransform()) << c;
      Engine::Rigidbody* body = RaceCoreRig::ObjectOf(p).GetComponent<Engine::Rigidbody>();
      EXPECT_FALSE(body->IsKinematic()) << c;
      EXPECT_TRUE(body->UseGravity()) << c;
      EXPECT_TRUE(rig.InPhysics(p)) << c;
    }
  }
}

TEST(PlankSystem, ScatterKickIsHorizontalAtTenAndDroppedPlanksWaitASecond) {
  PlankRig rig;
  auto a = rig.AddCharacter("A", {0.0f, 0.0f, 0.0f});
  RaceCoreRig::MakeCompetitor(a, 1);
  a.Data().Grounded = true;
  Engine::Ecs::Entity p = rig.AddPlank({0.0f, 0.05f, 0.0f});
  rig.Frame();
  ASSERT_TRUE(p.Get<Plank>().InHolder);
  PlankSystem::DropAllPlanks(a.Entity, a.Entity.Get<PlankHolder>(), *rig.colors);
  Engine::Rigidbody* body = RaceCoreRig::ObjectOf(p).GetComponent<Engine::Rigidbody>();
  rig.Scene.Physics->SyncFromScene();
  const Engine::Vec3 v = body->Velocity();
  EXPECT_NEAR(glm::length(Engine::Vec2(v.x, v.z)), PlankSystem::ScatterSpeed, 1e-3f);
  EXPECT_NEAR(v.y, 0.0f, 1e-3f);

  // Put it right back at the character's feet: it is taken again only once the lock runs out.
  body->SetVelocity(Engine::Vec3(0.0f));
  RaceCoreRig::ObjectOf(p).GetTransform().SetPosition({0.2f, 0.05f, 0.0f});
  int frames = 0;
  while (!p.Get<Plank>().InHolder && frames < 120) {
    body->SetVelocity(Engine::Vec3(0.0f));
    RaceCoreRig::ObjectOf(p).GetTransform().SetPosition({0.2f, 0.05f, 0.0f});
    rig.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * RaceCoreRig::Dt, 1.0f, 2.5f * RaceCoreRig::Dt);
}

// Vibration switched on (in a store of its own); haptics are recorded with the device off.
struct Vibration {
  Vibration() {
    Engine::Prefs::Install(Engine::PrefsStore::InMemory());
    Engine::MainHaptics().SetDeviceEnabled(false);
    Engine::MainHaptics().ClearHistory();
    settings.emplace();
    settings->SetVibro(true);
  }
  ~Vibration() {
    settings->SetVibro(false);
    Engine::Prefs::Close();
    Engine::MainHaptics().ClearHistory();
  }
  static const std::vector<Engine::HapticEvent>& Buzzes() { return Engine::MainHaptics().History(); }

  std::optional<Modules::VibroService::VibroSettings> settings;
};

TEST(PlankSystem, FallenPlankLeavesPlayAndEmptyStacksDropNothing) {
  Vibration vibration;
  PlankRig rig;
  auto a = rig.AddCharacter("A", {0.0f, 0.0f, 0.0f});
  RaceCoreRig::MakeCompetitor(a, 0);  // the player: a drop of its stack buzzes
  a.Entity.Get<Knockdown>();          // knocked down, and off the ground, with nothing to drop
  Engine::Ecs::Entity fallen = rig.AddPlank({20.0f, -8.0f, 0.0f});
  rig.Frame();
  EXPECT_FALSE(RaceCoreRig::ObjectOf(fallen).ActiveSelf());
  EXPECT_FALSE(fallen.Get<Plank>().InHolder);
  EXPECT_TRUE(Vibration::Buzzes().empty()) << "an empty stack drops nothing, so nothing buzzes";

  // The same frame with two planks on its back: one drop, one buzz for the whole of it.
  const Engine::Ecs::Entity carried[] = {rig.AddPlank({0.0f, 1.2f, -0.4f}), rig.AddPlank({0.0f, 1.5f, -0.4f})};
  for (Engine::Ecs::Entity p : carried) RaceCoreRig::Load(a, p);
  rig.Frame();
  EXPECT_EQ(a.Anchor().ChildCount(), 0);
  for (Engine::Ecs::Entity p : carried) {
    EXPECT_FALSE(p.Get<Plank>().InHolder);
    EXPECT_EQ(RaceCoreRig::ObjectOf(p).GetTransform().Parent(), &rig.Container->GetTransform());
  }
  ASSERT_EQ(Vibration::Buzzes().size(), 1u);
  EXPECT_EQ(Vibration::Buzzes()[0].Style, Engine::ImpactStyle::Medium);
}

}  // namespace
