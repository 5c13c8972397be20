/*
 * Takes each platform through a cycle: first-time set-up, waiting for the trigger's count to drop
 * below one, then a timed tremor that ends in the fall. PlatformTrigger lowers the count from its
 * own callbacks; this system reads it and sets it back.
 */
#include "game/hazards/PlatformSystem.h"

namespace {

// In enter mode a single pass is enough, whatever the platform's TriggerCount says.
int ArmedCount(const Platform& platform) { return platform.TriggerOnEnter ? 1 : platform.TriggerCount; }

}  // namespace

void PlatformSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _platforms->Iterate()) {
    Platform& platform = _platforms->Get1(i);
    PlatformTrigger* trigger = platform.Trigger.Get();
    Engine::Animator* animator = platform.Animator.Get();
    if (!platform.Inited) {
      if (platform.UseConfigSettings) {
        platform.TriggerCount = _config.DefaultTriggerCount;
        platform.TremorTime = _config.DefaultTremorTime;
        platform.TriggerOnEnter = _config.TriggerOnEnter;
      }
      if (trigger != nullptr) {
        trigger->TriggerCount = ArmedCount(platform);
        trigger->TriggerOnEnter = platform.TriggerOnEnter;
      }
      platform.Inited = true;
    }

    if (platform.Tremor) {
      platform.Timer -= dt;
      if (platform.Timer <= 0.0f) {
        platform.Tremor = false;
        if (animator != nullptr) animator->SetTrigger(FallTrigger);
      }
      // A platform whose tremor has just ended goes on to the check below, so passes counted
      // meanwhile can start the next tremor in the same frame.
      if (platform.Tremor) continue;
    }

    // Without its trigger a platform has nothing to count and stays put.
    if (trigger == nullptr || trigger->TriggerCount >= 1) continue;
    trigger->TriggerCount = ArmedCount(platform);
    if (animator != nullptr) animator->SetTrigger(TremorTrigger);
    platform.Tremor = true;
    platform.Timer = platform.TremorTime;
  }
}
