/*
 * Follows a coin from pickup to the saved total. CollectableSystem strips the coin's Collectable
 * record and, for the player, creates a LerpCoin entity; LerpCoinSystem flies the model and ends
 * by creating a CoinCollectedTag entity, which CollectableSystem then counts. The total therefore
 * grows on arrival, not on pickup.
 */
#include "game/hazards/CoinSystems.h"

#include "engine/core/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "game/hud/CollectableCounter.h"
#include "game/race/RaceAiViews.h"

void CollectableSystem::Init() { count = Engine::Prefs::Store().GetIntInRange(StoreKey, 0, 0, MaxCount); }

void CollectableSystem::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(StoreKey, count);
  store.Flush();
}

void CollectableSystem::SetCounter() {
  for (int i : _views->Iterate()) {
    if (CollectableCounter* view = _views->Get1(i).View.Get()) view->SetCount(count);
  }
}

void CollectableSystem::Run() {
  for (int i : _arrivals->Iterate()) {
    // Removing the tag is what keeps an arrival from being counted again on the next run.
    _arrivals->GetEntity(i).Del<CoinCollectedTag>();
    if (count < MaxCount) ++count;
    Save();
    SetCounter();
  }
  // Repeated each frame, so a counter that appears later shows the total without waiting for a
  // coin.
  if (!_views->IsEmpty()) SetCounter();

  for (int c : _coins->Iterate()) {
    const Engine::Vec3 at = RaceAi::PositionOf(_coins->Get2(c));
    // Takes the first character in filter order within reach, not the nearest; -1 means nobody.
    int taker = -1;
    for (int k : _characters->Iterate()) {
      if (Engine::Math::Distance(RaceAi::PositionOf(_characters->Get2(k)), at) <= Reach) {
        taker = k;
        break;
      }
    }
    if (taker < 0) continue;
    Collectable& coin = _coins->Get1(c);
    Engine::SceneObject* model = coin.Renderer.Get();
    if (_characters->GetEntity(taker).Has<Player>()) {
      // The model stays active here because the flight moves this very object; LerpCoinSystem
      // hides it on landing.
      if (model != nullptr) {
        LerpCoin& flight = _world->NewEntity().Get<LerpCoin>();
        flight.Coin = model;
        flight.Origin = model->GetTransform().Position();
        flight.Timer = 0.0f;
        flight.LerpTime = FlightTime;
      }
      if (Engine::Animator* animator = coin.Animator.Get()) animator->SetEnabled(false);
    } else if (model != nullptr) {
      model->SetActive(false);
    }
    if (Engine::SceneObject* fx = coin.Particles.Get()) fx->SetActive(true);
    _coins->GetEntity(c).Del<Collectable>();
  }
}

void LerpCoinSystem::Init() { _camera = Engine::Camera::Main(); }

Engine::Camera* LerpCoinSystem::MainCamera() {
  if (_camera.Get() == nullptr) _camera = Engine::Camera::Main();
  return _camera.Get();
}

void LerpCoinSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _flights->Iterate()) {
    const Engine::Ecs::Entity entity = _flights->GetEntity(i);
    LerpCoin& flight = _flights->Get1(i);
    Engine::SceneObject* coin = flight.Coin.Get();
    const CollectableCounter* counter = _views->IsEmpty() ? nullptr : _views->Get1(0).View.Get();
    if (_views->IsEmpty()) {
      if (coin != nullptr) coin->SetActive(false);
      entity.Del<LerpCoin>();
      continue;
    }
    // Time advances even if the coin, counter object or camera is gone, so the arrival is still
    // counted.
    flight.Timer += dt;
    Engine::Camera* camera = MainCamera();
    if (coin != nullptr && counter != nullptr && camera != nullptr) {
      const Engine::Vec3 s = counter->GetTransform().Position();
      const Engine::Ray ray = camera->ScreenPointToRay(Engine::Vec2(s.x, s.y));
      // Worked out anew each frame, so the target follows a moving camera.
      const Engine::Vec3 end = ray.Origin + ray.Direction * ScreenDepth;
      // A zero flight time counts as finished instead of dividing by zero. At 0.25 s of 1 s, t is
      // 0.25 and the scale 1.3; on arrival it is 2.2.
      const float t = flight.LerpTime > 0.0f ? flight.Timer / flight.LerpTime : 1.0f;
      Engine::Transform& coinTransform = coin->GetTransform();
      coinTransform.SetPosition(Engine::Math::Lerp(flight.Origin, end, t));
      // Face up to the camera and grow on the way, so the coin reads as the
      // counter's coin however far down the ray the counter's point lies.
      coinTransform.SetRotation(Engine::Math::LookRotation(ray.Direction));
      coinTransform.SetLocalScale(Engine::Vec3(1.0f + GrowOnFlight * Engine::Math::Clamp01(t)));
    }
    if (flight.LerpTime <= flight.Timer) {
      if (coin != nullptr) coin->SetActive(false);
      entity.Del<LerpCoin>();
      _world->NewEntity().Get<CoinCollectedTag>();
    }
  }
}
