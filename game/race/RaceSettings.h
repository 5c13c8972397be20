// The designer-tuned settings of the race, one asset of each kind per game.
// Systems receive them through their constructors; speeds are in units per
// second, times in seconds.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

// Holds tuning values with in-code defaults, grouped into one settings class per concern. Each
// class's static Describe pairs a name with a member pointer, and RegisterRaceTypes enters every
// class here in the settings registry. A member left out of Describe is absent from that field
// list. PlayerSystem, PlayersSetupSystem, RoundCompletionTracker and StairsSystem keep references
// to their settings, so those objects must outlive the systems.
class PlayerConfig : public Engine::SettingsAsset {
 public:
  float Speed = 6.0f;
  float BoostedSpeed = 9.0f;
  float Acseleration = 1.0f;
  float MovementForce = 40.0f;
  float BoostedMovementForce = 60.0f;
  float DeadZoneOfJoystick = 0.02f;  // in screen heights
  float MaxZoneOfJoystick = 0.1f;
  float MaxFloatingDistance = 0.15f;
  bool FloatingJoystick = true;

  static void Describe(Engine::FieldList<PlayerConfig>& f) {
    f.Field("Speed", &PlayerConfig::Speed);
    f.Field("BoostedSpeed", &PlayerConfig::BoostedSpeed);
    f.Field("Acseleration", &PlayerConfig::Acseleration);
    f.Field("MovementForce", &PlayerConfig::MovementForce);
    f.Field("BoostedMovementForce", &PlayerConfig::BoostedMovementForce);
    f.Field("DeadZoneOfJoystick", &PlayerConfig::DeadZoneOfJoystick);
    f.Field("MaxZoneOfJoystick", &PlayerConfig::MaxZoneOfJoystick);
    f.Field("MaxFloatingDistance", &PlayerConfig::MaxFloatingDistance);
    f.Field("FloatingJoystick", &PlayerConfig::FloatingJoystick);
  }
};

// By default a rival is one unit per second slower than the player, both normally (5 against 6)
// and boosted (8 against 9).
class NpcConfig : public Engine::SettingsAsset {
 public:
  float Speed = 5.0f;
  float BoostedSpeed = 8.0f;
  float Acceleration = 20.0f;
  float BoostedAcceleration = 30.0f;

  static void Describe(Engine::FieldList<NpcConfig>& f) {
    f.Field("Speed", &NpcConfig::Speed);
    f.Field("BoostedSpeed", &NpcConfig::BoostedSpeed);
    f.Field("Acceleration", &NpcConfig::Acceleration);
    f.Field("BoostedAcceleration", &NpcConfig::BoostedAcceleration);
  }
};

class CharacterConfig : public Engine::SettingsAsset {
 public:
  float KnockoutImpulse = 6.0f;

  static void Describe(Engine::FieldList<CharacterConfig>& f) {
    f.Field("KnockoutImpulse", &CharacterConfig::KnockoutImpulse);
  }
};

class StairsConfig : public Engine::SettingsAsset {
 public:
  // Both StairsSystem and RoundCompletionTracker pass these settings to WinTarget, so the number
  // of steps a staircase accepts and the number that wins stay equal.
  int MaxPlanks = 10;

  static void Describe(Engine::FieldList<StairsConfig>& f) { f.Field("MaxPlanks", &StairsConfig::MaxPlanks); }
};

class PlankHolderConfig : public Engine::SettingsAsset {
 public:
  // Must not be zero, because PlankHolder::diffAngle is the lean divided by this value. A lean of
  // 0.15 with the default 0.3 gives 0.5.
  float MaxDiff = 0.3f;
  float Diff = 1.0f;

  static void Describe(Engine::FieldList<PlankHolderConfig>& f) {
    f.Field("MaxDiff", &PlankHolderConfig::MaxDiff);
    f.Field("Diff", &PlankHolderConfig::Diff);
  }
};

// Planks, Players and PlayersAoe are parallel tables: one ColorId indexes all three. Ids are drawn
// from 0 up to the number of characters minus one, so a level with eight characters needs eight
// entries in each. With a shorter table, the renderers concerned keep the material they had.
class ColorConfig : public Engine::SettingsAsset {
 public:
  Engine::AssetRef<Engine::Material> DefaultPlank;
  std::vector<Engine::AssetRef<Engine::Material>> Planks;
  std::vector<Engine::AssetRef<Engine::Material>> Players;
  std::vector<Engine::AssetRef<Engine::Material>> PlayersAoe;
  // Plain colours rather than materials, so RaceScene::MaterialAt cannot look them up.
  std::vector<Engine::Color> ProgressBars;

  static void Describe(Engine::FieldList<ColorConfig>& f) {
    f.Field("DefaultPlank", &ColorConfig::DefaultPlank);
    f.Field("Planks", &ColorConfig::Planks);
    f.Field("Players", &ColorConfig::Players);
    f.Field("PlayersAoe", &ColorConfig::PlayersAoe);
    f.Field("ProgressBars", &ColorConfig::ProgressBars);
  }
};

class FinishConfig : public Engine::SettingsAsset {
 public:
  float StairsRisingTime = 1.5f;
  float FinishMoveTime = 1.0f;
  float RotateTime = 0.5f;
  float CelebrationTime = 2.0f;

  static void Describe(Engine::FieldList<FinishConfig>& f) {
    f.Field("StairsRisingTime", &FinishConfig::StairsRisingTime);
    f.Field("FinishMoveTime", &FinishConfig::FinishMoveTime);
    f.Field("RotateTime", &FinishConfig::RotateTime);
    f.Field("CelebrationTime", &FinishConfig::CelebrationTime);
  }
};

class CameraFocusConfig : public Engine::SettingsAsset {
 public:
  // The default offset is 15 units long (12 on y, -9 on z). The endgame one is 10 units long (6
  // and 8) with z of the opposite sign, so it lies on the other side of the origin.
  Engine::Vec3 GameplayFollowOffset{0.0f, 12.0f, -9.0f};
  Engine::Vec3 EndgameFollowOffset{0.0f, 6.0f, 8.0f};

  static void Describe(Engine::FieldList<CameraFocusConfig>& f) {
    f.Field("GameplayFollowOffset", &CameraFocusConfig::GameplayFollowOffset);
    f.Field("EndgameFollowOffset", &CameraFocusConfig::EndgameFollowOffset);
  }
};

class TutorialConfig : public Engine::SettingsAsset {
 public:
  int PlanksBeforeStairs = 3;

  static void Describe(Engine::FieldList<TutorialConfig>& f) {
    f.Field("PlanksBeforeStairs", &TutorialConfig::PlanksBeforeStairs);
  }
};
