/*
 * Moves planks between the course and the carried stacks, where being a child of the carry anchor
 * is what puts a plank on a stack. A frame runs in a set order: losers drop, free planks are
 * offered to characters, then knocked-down and airborne characters drop. Pickup and drop mirror
 * each other in parent, physics, material, InHolder and Lerp, so a change to one usually needs its
 * counterpart in the other.
 */
#include "game/race/PlankSystem.h"

#include "engine/core/Random.h"
#include "engine/sdk/Haptics.h"
#include "game/race/RaceScene.h"
#include "game/utils/VibroService.h"

namespace {

void Buzz(Engine::Ecs::Entity character, Engine::ImpactStyle style) {
  if (character.Has<Player>() && Modules::VibroService::VibroSettings::VibroEnabled()) {
    Engine::MainHaptics().PlayImpact(style);
  }
}

// A zero vector stays zero instead of being divided by its length, so such a draw gives no push.
Engine::Vec3 RandomUnit(Engine::Vec3 v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : Engine::Vec3(0.0f);
}

}  // namespace

void PlankSystem::DropAllPlanks(Engine::Ecs::Entity character, const PlankHolder& holder, const ColorConfig& colors) {
  Engine::Transform* anchor = RaceScene::TransformOf(holder.HolderTransform);
  if (anchor == nullptr) return;
  const int n = anchor->ChildCount();
  if (n == 0) return;
  // Two levels above the anchor is the parent of the character, so dropped planks no longer move
  // with it.
  Engine::Transform* container = anchor->Parent() == nullptr ? nullptr : anchor->Parent()->Parent();
  Buzz(character, Engine::ImpactStyle::Medium);

  for (int k = 0; k < n; ++k) {
    // Reparenting takes the plank out of the anchor's children, so the next one moves to index 0.
    // Indexing with k would skip every other plank and run past the end.
    Engine::Transform& plank = anchor->GetChild(0);
    plank.SetParent(container, true);
    Engine::SceneObject& object = plank.Object();
    RaceScene::SetInPhysics(object, true);
    if (Engine::Rigidbody* body = object.GetComponent<Engine::Rigidbody>()) {
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
      // Out of the world while carried, it kept the speed it was picked up with.
      body->SetVelocity(Engine::Vec3(0.0f));
      body->SetAngularVelocity(Engine::Vec3(0.0f));
      const float a = Engine::Random::Range(-1.0f, 1.0f);
      const float b = Engine::Random::Range(-1.0f, 1.0f);
      const float c = Engine::Random::Range(-1.0f, 1.0f);
      const float d = Engine::Random::Range(-1.0f, 1.0f);
      const float e = Engine::Random::Range(-1.0f, 1.0f);
      // Normalising fixes the strength and leaves only the direction random: (0.3, 0, 0.4) becomes
      // (0.6, 0, 0.8) and a push of (6, 0, 8).
      body->AddForce(ScatterSpeed * RandomUnit({a, 0.0f, b}), Engine::ForceMode::VelocityChange);
      body->AddRelativeTorque(ScatterSpin * RandomUnit({c, d, e}), Engine::ForceMode::VelocityChange);
    }
    Engine::Ecs::Entity entity = RaceScene::OwnEntityOf(object);
    if (entity.IsAlive() && entity.Has<Plank>()) {
      Plank& p = entity.Get<Plank>();
      p.InHolder = false;
      if (Engine::MeshRenderer* renderer = p.Renderer.Get()) renderer->SetMaterial(colors.DefaultPlank);
      p.Timer = DropLock;
      // A plank dropped while still gliding in would otherwise be pulled by LerpSystem towards its
      // old stack offset, now read in the container's space.
      entity.Del<Lerp>();
    }
  }
}

void PlankSystem::Run() {
  const float dt = _time->DeltaTime;

  // Planks dropped here get their lock before the offers below, so a nearby character does not
  // take them back at once.
  for (int i : _losers->Iterate()) DropAllPlanks(_losers->GetEntity(i), _losers->Get1(i), _colors);

  // Where each character stands, looked up once: a pickup below moves a plank onto
  // a stack, never a character.
  _reach.clear();
  for (int h : _holders->Iterate()) {
    if (const Engine::Transform* body = RaceScene::TransformOf(_holders->Get3(h)))
      _reach.push_back({h, body->Position()});
  }
  for (int i : _planks->Iterate()) {
    Plank& plank = _planks->Get1(i);
    if (plank.Timer > 0.0f) plank.Timer -= dt;
    Engine::SceneObject* object = _planks->Get2(i).SceneObject.Get();
    if (plank.InHolder || object == nullptr || !object->ActiveInHierarchy()) continue;
    const Engine::Vec3 position = object->GetTransform().Position();
    // Fallen out of the level: out of play from now on, yet still offered below
    // in this frame, as a character may be right there.
    if (position.y < Plank::MinY) object->SetActive(false);
    OfferToHolders(_planks->GetEntity(i), plank, position);
  }

  // Comes after the offers, so whatever a knocked-down character picked up this frame is scattered
  // again in the same frame.
  for (int i : _knocked->Iterate()) DropAllPlanks(_knocked->GetEntity(i), _knocked->Get1(i), _colors);

  for (int i : _airborne->Iterate()) {
    // Grounded is the flag that NpcSystem and PlayerSystem write from their ground tests.
    if (!_airborne->Get3(i).Grounded) DropAllPlanks(_airborne->GetEntity(i), _airborne->Get1(i), _colors);
  }
}

void PlankSystem::OfferToHolders(Engine::Ecs::Entity plankEntity, Plank& plank, const Engine::Vec3& position) {
  for (const HolderAt& at : _reach) {
    // Checked on every turn because a pickup in this loop sets InHolder. The first character in
    // filter order within reach gets the plank, even if another is nearer.
    if (plank.InHolder || plank.Timer > 0.0f) return;
    if (glm::distance(at.Position, position) > PickupReach) continue;
    const int h = at.Index;
    PlankHolder& holder = _holders->Get2(h);
    Engine::Transform* anchor = RaceScene::TransformOf(holder.HolderTransform);
    if (anchor == nullptr) continue;

    const Character& character = _holders->Get1(h);
    plank.InHolder = true;
    RaceScene::Paint(plank.Renderer.Get(), RaceScene::MaterialAt(_colors.Planks, character.ColorId));
    Engine::SceneObject* object = plankEntity.Get<SceneView>().SceneObject.Get();
    object->GetTransform().SetParent(anchor, true);
    // The plank is already a child here, so its own index is the count minus one: the third plank
    // gets 2 and glides to twice Offset.
    const int k = anchor->ChildCount() - 1;
    Lerp& lerp = plankEntity.Get<Lerp>();
    lerp.TargetPos = holder.Offset * static_cast<float>(k);
    lerp.TargetRot = Engine::Math::Identity;
    if (Engine::Rigidbody* rb = object->GetComponent<Engine::Rigidbody>()) {
      rb->SetUseGravity(false);
      // A carried plank is posed through its transform, so gravity and forces must not move it;
      // DropAllPlanks reverses both settings.
      rb->SetIsKinematic(true);
    }
    RaceScene::SetInPhysics(*object, false);
    Buzz(_holders->GetEntity(h), Engine::ImpactStyle::Soft);
  }
}
