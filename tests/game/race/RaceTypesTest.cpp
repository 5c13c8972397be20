/*
 * Checks that the race types can be found by name in the engine's registries and that templates
 * turn into components when spawned. The first test needs just the registries. The second uses
 * RaceCoreRig without adding a system, since the rig's Spawn does the whole conversion and lets
 * the scene remove the template.
 */
#include "game/race/RaceTypes.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/TypeRegistry.h"
#include "game/race/LevelTemplates.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

TEST(RaceTypes, RegistersTemplatesAndSettingsOnceWithTheirFields) {
  Modules::RegisterRaceTypes();
  Modules::RegisterRaceTypes();  // harmless again
  const auto* stairs = Engine::ComponentTypes().Find("StairsTemplate");
  ASSERT_NE(stairs, nullptr);
  for (const char* field :
       {"_components", "HolderTransform", "Offset", "Center", "Radius", "Arrow", "Renderers", "Ghosts"}) {
    EXPECT_NE(stairs->FindField(field), nullptr) << field;
  }
  const auto* player = Engine::SettingsTypes().Find("PlayerConfig");
  ASSERT_NE(player, nullptr);
  // Lookup is by exact name, so this spelling is the key.
  EXPECT_NE(player->FindField("Acseleration"), nullptr);
  EXPECT_NE(Engine::SettingsTypes().Find("ColorConfig"), nullptr);
}

TEST(RaceTypes, TemplatesSpawnTheirRecords) {
  RaceCoreRig rig;
  // An unedited level settings template asks for ten planks.
  Engine::SceneObject& level = rig.Scene.Objects.CreateObject("LevelSettings", rig.Container);
  // Spawn also ends the scene's frame, which removes the template, so the values are read from the
  // entity and not from the template.
  Engine::Ecs::Entity config = rig.Spawn(level.AddComponent<LevelConfigTemplate>());
  EXPECT_EQ(config.Get<LevelConfig>().PlanksForWin, 10);
  EXPECT_EQ(config.Get<LevelConfig>().EnemyMaxPlanksInHand, 2);
  EXPECT_FLOAT_EQ(config.Get<LevelConfig>().NpcSpeedMult, 1.0f);
  EXPECT_EQ(level.GetComponent<LevelConfigTemplate>(), nullptr);  // the template is gone after its spawn
  EXPECT_NE(level.GetComponent<Modules::ViewHub::EntityRef>(), nullptr);

  // Run cycles only take the five speeds 0.8 .. 1.2 and offsets within [0, 0.6].
  auto controller = std::make_shared<Engine::AnimatorController>();
  controller->Parameters = {{"RandomSpeed", Engine::AnimatorParameterType::Float},
                            {"RandomOffset", Engine::AnimatorParameterType::Float}};
  std::set<int> speeds;
  // If the five speeds are equally likely, 40 draws miss one of them about once in 1,500 tries.
  for (int i = 0; i < 40; ++i) {
    Engine::SceneObject& o = rig.Scene.Objects.CreateObject("Runner", rig.Container);
    auto& animator = o.AddComponent<Engine::Animator>();
    animator.SetController(controller);
    auto& t = o.AddComponent<CharacterTemplate>();
    t.Animator = &animator;
    Engine::Ecs::Entity e = rig.Spawn(t);
    EXPECT_EQ(e.Get<Character>().Id, -1);
    // Rounding tenths to whole numbers, 1.1 to 11, avoids comparing floats for equality.
    speeds.insert(static_cast<int>(std::lround(animator.GetFloat("RandomSpeed") * 10.0f)));
    const float offset = animator.GetFloat("RandomOffset");
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 0.6f);
  }
  // Equality fails both for a speed outside the five and for one that did not turn up.
  EXPECT_EQ(speeds, (std::set<int>{8, 9, 10, 11, 12}));
}

}  // namespace
