/*
 * Moves each gliding plank a fraction of its remaining way per frame, in the local space of its
 * parent. Removing Lerp on arrival hands a stacked plank over to HolderSystem, which skips planks
 * that still have it.
 */
#include "game/race/LerpSystem.h"

#include <algorithm>

#include "game/race/RaceScene.h"

void LerpSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _gliding->Iterate()) {
    const Lerp& lerp = _gliding->Get1(i);
    Engine::Transform* t = RaceScene::TransformOf(_gliding->Get2(i));
    if (t == nullptr) continue;
    const Engine::Vec3 from = t->LocalPosition();
    // The clamp stops a long frame from overshooting. At a dt of 0.05 the height covers its whole
    // gap, the rest only 0.15 of it.
    const Engine::Vec3 p = from + (lerp.TargetPos - from) * std::clamp(HorizontalRate * dt, 0.0f, 1.0f);
    const float y = from.y + (lerp.TargetPos.y - from.y) * std::clamp(HeightRate * dt, 0.0f, 1.0f);
    const Engine::Vec3 position{p.x, y, p.z};
    const Engine::Quat rotation =
        Engine::Math::Nlerp(t->LocalRotation(), lerp.TargetRot, std::clamp(HorizontalRate * dt, 0.0f, 1.0f));
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    // Arrival ends the glide without snapping: the pose is already within sight of the target.
    if (glm::distance(position, lerp.TargetPos) <= ArriveDistance &&
        Engine::Math::Angle(rotation, lerp.TargetRot) <= ArriveAngle) {
      _gliding->GetEntity(i).Del<Lerp>();
    }
  }
}
