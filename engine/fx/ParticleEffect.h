// A particle effect: emits by rate and bursts, moves particles on the CPU with
// gravity and drag, and fades their colour and size over their life. Drawing is
// the render layer's business (billboards); headless runs simulate all the same.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

enum class ParticleShape { Cone, Sphere, Box };
enum class SimulationSpace { Local, World };

struct Particle {
  Vec3 Position{0.0f};  // in the effect's simulation space
  Vec3 Velocity{0.0f};
  float Age = 0.0f;
  float Lifetime = 1.0f;
  float StartSize = 1.0f;
  float Tint = 0.0f;  // 0..1, picks between the two start colours
};

class ParticleEffect : public SceneComponent {
 public:
  bool PlayOnAwake = true;
  bool Looping = true;
  float Duration = 1.0f;          // seconds of one emission cycle
  float RateOverTime = 10.0f;     // particles per second
  std::vector<float> BurstTimes;  // seconds into the cycle
  std::vector<int> BurstCounts;   // parallel to BurstTimes
  float LifetimeMin = 1.0f;
  float LifetimeMax = 1.0f;
  float SpeedMin = 1.0f;
  float SpeedMax = 1.0f;
  float SizeMin = 0.2f;
  float SizeMax = 0.2f;
  ParticleShape Shape = ParticleShape::Cone;
  float ConeAngle = 25.0f;  // degrees from the object's +y
  float Radius = 0.1f;      // cone base and sphere radius
  Vec3 BoxSize{1.0f};
  float GravityModifier = 0.0f;  // times world gravity
  float Drag = 0.0f;             // per second
  Color StartColorA = Color::White();
  Color StartColorB = Color::White();
  // Tint over life, evenly spaced from birth to death, multiplied with the start colour.
  std::vector<Color> ColorOverLife;
  std::vector<float> SizeOverLife;  // size multipliers, evenly spaced
  SimulationSpace Space = SimulationSpace::World;
  int MaxParticles = 200;

  static void Describe(FieldList<ParticleEffect>& f);

  // Steps every live effect of the scene.
  static void UpdateAll(Scene& scene, float dt);

  // Starts a cycle from its beginning; does nothing while already playing.
  void Play();
  // Stops emitting; particles alive live out their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { _particles.clear(); }
  bool IsPlaying() const { return _playing; }
  // Emitting or with particles left.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  // Emits `count` particles at once, playing or not.
  void Emit(int count);

  void Simulate(float dt);

  const std::vector<Particle>& Particles() const { return _particles; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  float Time() const { return _time; }
  // What a particle looks like now, for drawing and tests.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // World position of a particle.
  Vec3 WorldPosition(const Particle& p) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();

  std::vector<Particle> _particles;
  bool _playing = false;
  float _time = 0.0f;
  float _emitOwed = 0.0f;
  size_t _nextBurst = 0;
};

}  // namespace Engine
