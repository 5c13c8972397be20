/*
 * Advances each geyser's on/off phase, then, for those that are on, pushes and tags the characters
 * in the column.
 */
#include "game/hazards/GeyserSystem.h"

#include "engine/physics/Rigidbody.h"
#include "game/race/RaceAiViews.h"

void GeyserSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int g : _geysers->Iterate()) {
    Geyser& geyser = _geysers->Get1(g);
    // Timer starts at zero and Work at false, so the first run switches the geyser on.
    geyser.Timer -= dt;
    if (geyser.Timer <= 0.0f) {
      geyser.Work = !geyser.Work;
      geyser.Timer = PhaseTime;
    }
    Engine::ParticleEffect* jet = geyser.ParticleSystem.Get();
    if (!geyser.Work) {
      if (jet != nullptr) jet->Stop();
      continue;
    }
    if (jet != nullptr && !jet->IsPlaying()) jet->Play();

    const Engine::Vec3 vent = RaceAi::PositionOf(_geysers->Get2(g));
    for (int c : _characters->Iterate()) {
      const Engine::Vec3 at = RaceAi::PositionOf(_characters->Get2(c));
      const float dx = at.x - vent.x;
      const float dz = at.z - vent.z;
      // Height is not tested here, so characters above the lift height are tagged too.
      if (dx * dx + dz * dz > ColumnRadius * ColumnRadius) continue;
      Engine::Rigidbody* body = _characters->Get3(c).Rigidbody.Get();
      const float h = Engine::Math::Clamp(at.y - vent.y, 0.0f, 10.0f);
      const float lift = h < LiftHeight ? 1.0f : 0.0f;
      if (body != nullptr) {
        // Falling counts as speed 0 and gets full lift. Rising at 4 gives 0.6 of it: with a 0.02 s
        // frame, an acceleration of 12.
        const float s = Engine::Math::Clamp(body->Velocity().y, 0.0f, TopSpeed);
        body->AddForce(Engine::Math::Up * (lift * ((TopSpeed - s) / TopSpeed) * (dt * Strength)),
                       Engine::ForceMode::Acceleration);
      }
      _characters->GetEntity(c).Get<Geysered>();
    }
  }
}
