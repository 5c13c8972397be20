/*
 * Awake makes the newest manager the shared instance, replacing any earlier one; Play then starts
 * that manager's own effects.
 */
#include "game/hazards/FireworksManager.h"

FireworkManager::~FireworkManager() = default;

void FireworkManager::Describe(Engine::FieldList<FireworkManager>& f) {
  f.Field("particleSystems", &FireworkManager::particleSystems);
}

void FireworkManager::Awake() { _instance = this; }

void FireworkManager::Play() {
  for (const auto& effect : particleSystems) {
    if (Engine::ParticleEffect* e = effect.Get()) e->Play();
  }
}
