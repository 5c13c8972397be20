/*
 * Each frame the lean of a stack takes one step, and its planks are then placed from that lean and
 * their child index. Swing keeps Xdiff within MaxDiff either way and derives diffAngle from it.
 * LastForward is stored after the step, so the next frame can measure the turn made in between.
 */
#include "game/race/HolderSystem.h"

#include <algorithm>
#include <cmath>

#include "game/race/RaceScene.h"

void HolderSystem::Swing(PlankHolder& holder, const PlankHolderConfig& config, const Engine::Vec3& forward, float dt) {
  if (config.MaxDiff <= 0.0f) {
    // Content without a lean limit: the stack stands upright rather than dividing by zero.
    holder.Xdiff = holder.diffAngle = 0.0f;
    return;
  }
  const Engine::Vec3& last = holder.LastForward;
  // The sine of the horizontal angle turned since the previous frame; 0 at first.
  const float turn = forward.z * last.x - forward.x * last.z;
  // The swing slows near its limit, but the 0.1 floor keeps it moving: with a factor of 0 it might
  // never reach MaxDiff and turn back.
  const float k = std::clamp((config.MaxDiff - std::abs(holder.Xdiff)) / config.MaxDiff, 0.1f, 1.0f);
  const float s = holder.MoveRight ? 1.0f : -1.0f;
  const float step = 0.5f * (turn * TurnWeight * dt + k * s * config.Diff * dt);
  if (std::abs(holder.Xdiff + step) >= config.MaxDiff) holder.MoveRight = !holder.MoveRight;
  holder.Xdiff = std::clamp(holder.Xdiff + step, -config.MaxDiff, config.MaxDiff);
  holder.diffAngle = std::clamp(holder.Xdiff / config.MaxDiff, -1.0f, 1.0f);
}

void HolderSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _holders->Iterate()) {
    PlankHolder& holder = _holders->Get1(i);
    Engine::Transform* anchor = RaceScene::TransformOf(holder.HolderTransform);
    if (anchor == nullptr) continue;
    const Engine::Vec3 forward = anchor->Forward();
    Swing(holder, _config, forward, dt);

    const int count = anchor->ChildCount();
    for (int c = 0; c < count; ++c) {
      Engine::Transform& plank = anchor->GetChild(c);
      const Engine::Ecs::Entity entity = RaceScene::OwnEntityOf(plank.Object());
      if (entity.IsAlive() && entity.Has<Lerp>()) continue;  // still gliding in
      const float level = static_cast<float>(c);
      // With Xdiff 0.2, the plank at index 1 shifts by 0.1 and the one at index 3 by 0.9.
      plank.SetLocalPosition(holder.Offset * level + Engine::Vec3(0.0f, 0.0f, holder.Xdiff * level * level / 2.0f));
      plank.SetLocalRotation(Engine::Math::Euler(level * TiltPerLevel * holder.diffAngle, 0.0f, 0.0f));
    }
    holder.LastForward = forward;
  }
}
