// The scene-side timing helpers, the tap reactions and the ragdoll switch, on
// real scene objects, animators and physics.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/utils/AnimTween.h"
#include "game/utils/DestroyInTime.h"
#include "game/utils/RagdollComponent.h"
#include "game/utils/TapAnimTrigger.h"
#include "game/utils/TapFX.h"
#include "tests/game/utils/UtilsTestRig.h"

using namespace Modules::Utils::SceneComponents;
using Engine::Animator;
using Engine::ObjectHandle;

namespace {

// Exercises small scene components on a physics rig where time passes only when a test calls
// Frame. Components that read their fields on waking are added to an inactive object, which is
// activated once everything is set. The animator tests for the tween and the tap trigger share the
// controller built here: one trigger and two states with no transitions, so a change of state
// comes from the component or from the test itself.
std::shared_ptr<Engine::AnimatorController> WaveController() {
  auto controller = std::make_shared<Engine::AnimatorController>();
  Engine::AnimatorParameter poke;
  poke.Name = "poke";
  poke.Type = Engine::AnimatorParameterType::Trigger;
  controller->Parameters.push_back(poke);
  for (const char* name : {"idle", "wave"}) {
    Engine::AnimatorState state;
    state.Name = name;
    controller->States.push_back(state);
  }
  return controller;
}

}  // namespace

TEST(SceneComponentsTest, DestroyInTimeEndsItsObjectAfterItsLifeTime) {
  Tests::SceneWithPhysics rig;
  Engine::SceneObject& object = rig.Make("Spark");
  object.SetActive(false);  // content sets fields before the component wakes
  object.AddComponent<DestroyInTime>().LifeTime = 0.5f;
  object.SetActive(true);
  // A handle is kept because the reference to the object must not be used once the object has been
  // destroyed.
  const ObjectHandle handle = object.Handle();
  rig.Frame(0.25);
  EXPECT_TRUE(handle.IsAlive());
  // Two quarters add up to exactly 0.5 in binary, so the object must end in the very frame that
  // reaches its life time, not in the one after.
  rig.Frame(0.25);
  EXPECT_FALSE(handle.IsAlive());
}

TEST(SceneComponentsTest, AnimTweenRestartsStateAndDelayOnEachCall) {
  Tests::SceneWithPhysics rig;
  Engine::SceneObject& object = rig.Make("Sign");
  Animator& animator = object.AddComponent<Animator>();
  animator.SetController(WaveController());
  AnimTween& tween = object.AddComponent<AnimTween>();
  tween._animator = &animator;
  tween._animKey = "wave";
  tween._endTime = 0.5f;
  // Switched off first, so that finding it enabled after Do shows that Do turns it on.
  animator.SetEnabled(false);

  tween.Do();
  EXPECT_TRUE(animator.Enabled());
  EXPECT_TRUE(animator.IsInState("wave"));
  rig.Frame(0.125);
  // Leaves the wave state so that the second Do has something to restart; otherwise the check
  // after it would pass without any work being done.
  animator.Play("idle");
  tween.Do();  // 0.125 s later: the switch-off moves to 0.625 s
  EXPECT_TRUE(animator.IsInState("wave"));
  rig.Frame(0.25);
  // 0.125 + 0.25 + 0.1875 = 0.5625 s. The first call would have switched off at 0.5 s, so the
  // animator being on proves that the second call replaced that deadline. All the frame times are
  // exact binary fractions, so the sums carry no rounding.
  rig.Frame(0.1875);  // 0.5625 s: past the first call's deadline, still on
  EXPECT_TRUE(animator.Enabled());
  EXPECT_TRUE(tween.IsStopPending());
  rig.Frame(0.0625);  // 0.625 s
  EXPECT_FALSE(animator.Enabled());
  EXPECT_FALSE(tween.IsStopPending());
}

TEST(SceneComponentsTest, TapAnimTriggerFindsAnAnimatorBelowAndFiresItsTrigger) {
  Tests::SceneWithPhysics rig;
  Engine::Log::ScopedCapture log;
  Engine::SceneObject& button = rig.Make("Chest", nullptr);
  button.SetActive(false);  // so the child exists before the trigger wakes
  Engine::SceneObject& child = rig.Make("Lid", &button);
  Animator& animator = child.AddComponent<Animator>();
  animator.SetController(WaveController());
  TapAnimTrigger& tap = button.AddComponent<TapAnimTrigger>();
  tap._triggerKey = "poke";
  button.SetActive(true);
  // The test never assigns an animator. On waking, the trigger searched the children, found the
  // one on the lid and logged the warning.
  EXPECT_EQ(tap._animator.Get(), &animator);
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "Animator not set"));

  EXPECT_FALSE(animator.GetBool("poke"));
  tap.OnPointerDown({});
  // No frame runs after the press, so the animator has had no update in which to use up the
  // trigger, and it still reads as set.
  EXPECT_TRUE(animator.GetBool("poke"));
}

TEST(SceneComponentsTest, TapFxSpawnsTheEffectWhereThePointerRayHits) {
  Engine::RegisterFxTypes();
  // Has to come before the Load below, which goes through these global assets.
  Engine::InstallContentAssets(std::make_shared<Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder()));
  Tests::SceneWithPhysics rig;
  Engine::SceneObject& cameraObject = rig.Make("Camera");
  cameraObject.GetTransform().SetPosition({0, 10, 0});
  // The camera looks straight down, so the usual y axis would be parallel to the view and could
  // not serve as the up direction; z is used instead.
  cameraObject.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
  cameraObject.AddComponent<Engine::Camera>();
  Engine::SceneObject& ground = rig.Make("Ground");
  // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height expected
  // of the hit.
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<Engine::BoxCollider>().SetSize({20, 1, 20});
  // The target has no collider of its own. The press is sent to it directly, while the ray goes on
  // to hit the ground.
  Engine::SceneObject& target = rig.Make("Target");
  TapFX& tap = target.AddComponent<TapFX>();
  tap.Effect = {"prefabs/fx_dust.json", Engine::Assets().Load<Engine::Prefab>("prefabs/fx_dust.json")};
  ASSERT_TRUE(tap.Effect);
  rig.Frame(1.0 / 60.0);

  const size_t before = rig.TheScene.FindComponents<Engine::ParticleEffect>().size();
  Engine::MainInput().Reset();
  // The middle of the picture sends the ray along the camera's axis to the origin. The event
  // passed to OnPointerDown is empty, so the position has to come from this shared input.
  Engine::MainInput().Apply(Engine::PointerAction::Move,
                            {Engine::Camera::DefaultPixelWidth / 2.0f, Engine::Camera::DefaultPixelHeight / 2.0f});
  tap.OnPointerDown({});
  const auto effects = rig.TheScene.FindComponents<Engine::ParticleEffect>();
  ASSERT_EQ(effects.size(), before + 1);
  const Engine::Vec3 at = effects.back()->GetTransform().Position();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.y, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);

  // A pointer ray that misses everything spawns nothing.
  cameraObject.GetTransform().LookAt({0, 20, 0}, {0, 0, 1});
  tap.OnPointerDown({});
  EXPECT_EQ(rig.TheScene.FindComponents<Engine::ParticleEffect>().size(), before + 1);
  // The input is shared by the process, so the pointer position must not be left behind for other
  // tests.
  Engine::MainInput().Reset();
}

TEST(SceneComponentsTest, RagdollModeSwapsAnimationAndPhysics) {
  Tests::SceneWithPhysics rig;
  Engine::SceneObject& rootObject = rig.Make("Rig");
  Animator& animator = rootObject.AddComponent<Animator>();
  Engine::SceneObject& hip = rig.Make("Hip", &rootObject);
  auto& hipCollider = hip.AddComponent<Engine::SphereCollider>();
  auto& hipBody = hip.AddComponent<Engine::Rigidbody>();
  Engine::SceneObject& hit = rig.Make("Hit", &rootObject);
  auto& hitTrigger = hit.AddComponent<Engine::BoxCollider>();

  // A plain object rather than a scene component: it only points at parts owned by the rig, and
  // nothing changes until SetMode is called.
  Modules::Utils::RagdollComponent ragdoll;
  ragdoll.Colliders = {&hipCollider};
  ragdoll.Rigidbodies = {&hipBody};
  ragdoll.Animator = &animator;

  ragdoll.SetMode(true);  // no hit trigger: only colliders, bodies and the animator
  EXPECT_TRUE(hipCollider.Enabled());
  EXPECT_FALSE(hipBody.IsKinematic());
  EXPECT_FALSE(animator.Enabled());
  // The ragdoll has not been given this trigger yet, so it stays as it was created.
  EXPECT_TRUE(hitTrigger.Enabled());

  ragdoll.HitTrigger = &hitTrigger;
  // The opposite mode: the bodies become kinematic and their colliders go off, while the animator
  // and the hit trigger are on.
  ragdoll.SetMode(false);
  EXPECT_FALSE(hipCollider.Enabled());
  EXPECT_TRUE(hipBody.IsKinematic());
  EXPECT_TRUE(animator.Enabled());
  EXPECT_TRUE(hitTrigger.Enabled());
  ragdoll.SetMode(true);
  // The hit trigger works against the body colliders: it is off while the ragdoll is on, so only
  // one of the two sets is enabled at a time.
  EXPECT_FALSE(hitTrigger.Enabled());
}
