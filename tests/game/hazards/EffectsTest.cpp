// The firework show over the game's own effect content, and the debug objects
// that hide themselves.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/hazards/DebugObjects.h"
#include "game/hazards/FireworksManager.h"

namespace {

// Runs the firework manager and the self-hiding debug components inside a real scene, with no
// application loop around them. Each test builds its own rig, in which a clock feeds the scene
// manager and the tests fill that manager's scene. Frame stands in for the loop: clock, component
// updates, particles, then end-of-frame work. The firework effects come from a prefab loaded
// through the global assets, so the constructor registers the effect types and installs the
// content before a test can ask for one.
struct EffectsRig {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  // Members are initialised in declaration order, so the clock must stay above the manager that
  // takes it, and the manager above this reference into it.
  Engine::Scene& TheScene = Manager.GetScene();

  EffectsRig() {
    Engine::RegisterFxTypes();
    Engine::InstallContentAssets(std::make_shared<Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder()));
  }
  Engine::ParticleEffect& Fireworks() {
    auto prefab = Engine::Assets().Load<Engine::Prefab>("prefabs/fx_fireworks.json");
    EXPECT_NE(prefab, nullptr);
    return *prefab->Instantiate(TheScene).GetComponent<Engine::ParticleEffect>();
  }
  void Frame(double seconds) {
    Clock.Tick(seconds);
    TheScene.RunUpdate();
    Engine::ParticleEffect::UpdateAll(TheScene, static_cast<float>(seconds));
    Manager.EndOfFrame();
  }
};

}  // namespace

TEST(EffectsTest, FireworkManagerPlaysEverySetEffectAndSkipsEmptyOnes) {
  EffectsRig rig;
  Engine::ParticleEffect& left = rig.Fireworks();
  Engine::ParticleEffect& right = rig.Fireworks();
  Engine::ParticleEffect& gone = rig.Fireworks();
  // Taken while the effect still exists. Destroying the object on the next line turns it into a
  // stale entry, a different case from the empty one in the list below.
  const Engine::ComponentHandle<Engine::ParticleEffect> goneHandle(&gone);
  rig.TheScene.DestroyImmediate(gone.Object());
  ASSERT_FALSE(left.IsPlaying());  // the show waits for the win

  Engine::SceneObject& object = rig.TheScene.CreateObject("Fireworks");
  // Inactive while the component is added, so the list of effects is complete before the object
  // goes live.
  object.SetActive(false);
  auto& manager = object.AddComponent<FireworkManager>();
  manager.SetParticleSystems({&left, {}, goneHandle, &right});
  object.SetActive(true);
  ASSERT_EQ(FireworkManager::Instance(), &manager);

  FireworkManager::Instance()->Play();
  EXPECT_TRUE(left.IsPlaying());
  EXPECT_TRUE(right.IsPlaying());
  rig.Frame(0.1);
  EXPECT_GT(left.ParticleCount(), 0);  // the first burst went off
  EXPECT_GT(right.ParticleCount(), 0);
}

TEST(EffectsTest, FireworkInstanceIsTheLatestManagerAndClearsWhenItGoes) {
  EffectsRig rig;
  auto& first = rig.TheScene.CreateObject("A").AddComponent<FireworkManager>();
  EXPECT_EQ(FireworkManager::Instance(), &first);
  Engine::SceneObject& secondObject = rig.TheScene.CreateObject("B");
  auto& second = secondObject.AddComponent<FireworkManager>();
  EXPECT_EQ(FireworkManager::Instance(), &second);
  second.Play();  // no effects: nothing to do, nothing breaks
  rig.TheScene.DestroyImmediate(secondObject);
  // The first manager still exists at this point, yet the instance is null: losing the latest
  // manager does not bring back an earlier one.
  EXPECT_EQ(FireworkManager::Instance(), nullptr);
}

TEST(EffectsTest, DebugObjectsHideThemselvesAndTheirListWhenCreated) {
  EffectsRig rig;
  Engine::SceneObject& gizmo = rig.TheScene.CreateObject("Gizmo");
  Engine::SceneObject& label = rig.TheScene.CreateObject("Label");
  Engine::SceneObject& hider = rig.TheScene.CreateObject("Hider");
  // Activation triggers the hiding, so the list must be filled before the object is switched on
  // below.
  hider.SetActive(false);
  auto& hide = hider.AddComponent<HideInPlaymode>();
  Engine::ObjectHandle destroyed = rig.TheScene.CreateObject("Gone").Handle();
  rig.TheScene.DestroyImmediate(*destroyed.Get());
  // The empty and the stale entry sit between the two live ones, so Label is hidden only if the
  // walk over the list carries on past both.
  hide.GOForHide = {gizmo.Handle(), {}, destroyed, label.Handle()};
  hider.SetActive(true);
  EXPECT_FALSE(gizmo.ActiveSelf());
  EXPECT_FALSE(label.ActiveSelf());
  EXPECT_TRUE(hider.ActiveSelf());

  rig.TheScene.CreateObject("Empty hider").AddComponent<HideInPlaymode>();  // an empty list is fine

  Engine::SceneObject& panel = rig.TheScene.CreateObject("Debug panel");
  panel.AddComponent<DebugButtons>();
  EXPECT_FALSE(panel.ActiveSelf());
  rig.Frame(0.1);
  EXPECT_FALSE(panel.ActiveSelf());
}
