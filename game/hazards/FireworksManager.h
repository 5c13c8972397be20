// The firework show played when the player wins a round: one component per
// scene, reachable through the last one created.
#pragma once

#include <utility>
#include <vector>

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

class FireworkManager : public Engine::SceneComponent {
 public:
  ~FireworkManager() override;

  static void Describe(Engine::FieldList<FireworkManager>& f);

  // The most recently created manager, or null once it is gone.
  static FireworkManager* Instance() { return _instance.Get(); }

  // Plays every effect that is set, in list order; empty entries are skipped.
  void Play();

  const std::vector<Engine::ComponentHandle<Engine::ParticleEffect>>& ParticleSystems() const {
    return particleSystems;
  }
  void SetParticleSystems(std::vector<Engine::ComponentHandle<Engine::ParticleEffect>> effects) {
    particleSystems = std::move(effects);
  }

 protected:
  void Awake() override;

 private:
  std::vector<Engine::ComponentHandle<Engine::ParticleEffect>> particleSystems;
  static inline Engine::ComponentHandle<FireworkManager> _instance;
};
