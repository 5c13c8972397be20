// The designer-tuned settings of the hazards, one asset of each kind per game,
// handed to their systems' constructors.
#pragma once

#include <cstdint>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

class BallConfig : public Engine::SettingsAsset {
 public:
  float Acseleration = 30.0f;     // spin, as angular acceleration per second of frame time
  float Speed = 6.0f;             // top linear speed
  float ChaseTimer = 6.0f;        // seconds a chase lasts
  float ChaseTriggerTime = 2.0f;  // seconds a ball idles between chases
  int32_t MaxChasers = 1;         // balls that may chase one character at once

  static void Describe(Engine::FieldList<BallConfig>& f) {
    f.Field("Acseleration", &BallConfig::Acseleration);
    f.Field("Speed", &BallConfig::Speed);
    f.Field("ChaseTimer", &BallConfig::ChaseTimer);
    f.Field("ChaseTriggerTime", &BallConfig::ChaseTriggerTime);
    f.Field("MaxChasers", &BallConfig::MaxChasers);
  }
};

// What platforms that take the shared settings use.
class PlatformConfig : public Engine::SettingsAsset {
 public:
  float DefaultTremorTime = 1.0f;
  int32_t DefaultTriggerCount = 1;
  bool TriggerOnEnter = true;

  static void Describe(Engine::FieldList<PlatformConfig>& f) {
    f.Field("DefaultTremorTime", &PlatformConfig::DefaultTremorTime);
    f.Field("DefaultTriggerCount", &PlatformConfig::DefaultTriggerCount);
    f.Field("TriggerOnEnter", &PlatformConfig::TriggerOnEnter);
  }
};
