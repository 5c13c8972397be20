// Shared pieces of the content tests: the component and settings types the
// test files use, and a content folder in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/TempDir.h"

namespace Tests {

enum class Gait { Walk = 0, Run = 1, Sprint = 5 };

struct RaceTuning : Engine::SettingsAsset {
  float TopSpeed = 8.0f;
  int Laps = 3;
  Engine::AssetRef<Engine::Prefab> Marker;
  static void Describe(Engine::FieldList<RaceTuning>& f) {
    f.Field("TopSpeed", &RaceTuning::TopSpeed).Field("Laps", &RaceTuning::Laps).Field("Marker", &RaceTuning::Marker);
  }
};

struct OtherTuning : Engine::SettingsAsset {
  int Level = 0;
  Engine::AssetRef<OtherTuning> Next;
  static void Describe(Engine::FieldList<OtherTuning>& f) {
    f.Field("Level", &OtherTuning::Level).Field("Next", &OtherTuning::Next);
  }
};

struct Holder : Engine::SceneComponent {
  int Capacity = 5;
  static void Describe(Engine::FieldList<Holder>& f) { f.Field("Capacity", &Holder::Capacity); }
};

// Every field kind, and a record of what Awake saw, so tests can tell that
// content is in place before components wake.
struct Mover : Engine::SceneComponent {
  float Mass = 1.0f;
  int Count = 3;
  bool Flag = true;
  std::string Label = "plank";
  Engine::Vec2 Size{1.0f, 2.0f};
  Engine::Vec3 Offset{0.0f, 1.0f, 0.0f};
  Engine::Quat Turn{1.0f, 0.0f, 0.0f, 0.0f};
  Engine::Color Tint = Engine::Color::White();
  Gait Pace = Gait::Run;
  Engine::ObjectHandle Target;
  Engine::ComponentHandle<Holder> Carrier;
  Engine::AnyComponentHandle Anything;
  std::vector<Engine::ObjectHandle> Stops;
  std::vector<float> Weights{1.0f};
  Engine::AssetRef<RaceTuning> Tuning;

  float MassInAwake = -1.0f;
  bool TargetAliveInAwake = false;

  static void Describe(Engine::FieldList<Mover>& f) {
    f.Field("Mass", &Mover::Mass)
        .Field("Count", &Mover::Count)
        .Field("Flag", &Mover::Flag)
        .Field("Label", &Mover::Label)
        .Field("Size", &Mover::Size)
        .Field("Offset", &Mover::Offset)
        .Field("Turn", &Mover::Turn)
        .Field("Tint", &Mover::Tint)
        .Enum("Pace", &Mover::Pace, {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Sprint", Gait::Sprint}})
        .Field("Target", &Mover::Target)
        .Field("Carrier", &Mover::Carrier)
        .Field("Anything", &Mover::Anything)
        .Field("Stops", &Mover::Stops)
        .Field("Weights", &Mover::Weights)
        .Field("Tuning", &Mover::Tuning);
  }

 protected:
  void Awake() override {
    MassInAwake = Mass;
    TargetAliveInAwake = Target.IsAlive();
  }
};

inline void RegisterTestTypes() {
  Engine::ComponentTypes().Register<Holder>("Holder");
  Engine::ComponentTypes().Register<Mover>("Mover");
  Engine::SettingsTypes().Register<RaceTuning>("RaceTuning");
  Engine::SettingsTypes().Register<OtherTuning>("OtherTuning");
}

// A content folder of its own per test, read with a cache of its own.
struct ContentFixture : ::testing::Test {
  TempDir Dir;
  Engine::AssetCache Cache;
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& World = Manager.GetScene();

  void SetUp() override { RegisterTestTypes(); }

  void Write(const std::string& file, const std::string& text) const { Dir.Write(file, text); }
  Engine::ContentRoot Root() const { return Engine::ContentRoot(Dir.Path()); }
};

// "file:pointer: message" of every error, for readable failures.
inline std::string Listing(const Engine::ContentErrors& errors) {
  std::string out;
  for (const auto& e : errors) out += e.ToString() + "\n";
  return out;
}

}  // namespace Tests
