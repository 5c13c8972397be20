/*
 * Simulates particle effects on the CPU. Simulate first ages, moves and removes the living
 * particles, then walks the emission cycle and passes burst and rate counts to Emit, which calls
 * EmitOne for each particle. Play and Stop set the cycle state that the next Simulate reads.
 * ColorOf, SizeOf and WorldPosition work out a particle's look from its stored values on demand
 * and change nothing.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// Evenly spaced keys from t = 0 to 1.
template <class T, class L>
T Curve(const std::vector<T>& keys, float t, T none, L lerp) {
  // Fewer than two keys must return early: keys.size() - 2 below would wrap around.
  if (keys.empty()) return none;
  if (keys.size() == 1) return keys.front();
  const float scaled = Math::Clamp01(t) * static_cast<float>(keys.size() - 1);
  // The cap keeps i + 1 in range at the end: with 3 keys, t = 1 gives scaled = 2, i = 1 and a
  // blend of 1, the last key.
  const size_t i = std::min(static_cast<size_t>(scaled), keys.size() - 2);
  return lerp(keys[i], keys[i + 1], scaled - static_cast<float>(i));
}

}  // namespace

void ParticleEffect::Describe(FieldList<ParticleEffect>& f) {
  f.Field("PlayOnAwake", &ParticleEffect::PlayOnAwake);
  f.Field("Looping", &ParticleEffect::Looping);
  f.Field("Duration", &ParticleEffect::Duration);
  f.Field("RateOverTime", &ParticleEffect::RateOverTime);
  f.Field("BurstTimes", &ParticleEffect::BurstTimes);
  f.Field("BurstCounts", &ParticleEffect::BurstCounts);
  f.Field("LifetimeMin", &ParticleEffect::LifetimeMin);
  f.Field("LifetimeMax", &ParticleEffect::LifetimeMax);
  f.Field("SpeedMin", &ParticleEffect::SpeedMin);
  f.Field("SpeedMax", &ParticleEffect::SpeedMax);
  f.Field("SizeMin", &ParticleEffect::SizeMin);
  f.Field("SizeMax", &ParticleEffect::SizeMax);
  f.Enum("Shape", &ParticleEffect::Shape,
         {{"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}, {"Box", ParticleShape::Box}});
  f.Field("ConeAngle", &ParticleEffect::ConeAngle);
  f.Field("Radius", &ParticleEffect::Radius);
  f.Field("BoxSize", &ParticleEffect::BoxSize);
  f.Field("GravityModifier", &ParticleEffect::GravityModifier);
  f.Field("Drag", &ParticleEffect::Drag);
  f.Field("StartColorA", &ParticleEffect::StartColorA);
  f.Field("StartColorB", &ParticleEffect::StartColorB);
  f.Field("ColorOverLife", &ParticleEffect::ColorOverLife);
  f.Field("SizeOverLife", &ParticleEffect::SizeOverLife);
  f.Enum("Space", &ParticleEffect::Space, {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  f.Field("MaxParticles", &ParticleEffect::MaxParticles);
}

void ParticleEffect::UpdateAll(Scene& scene, float dt) {
  for (ParticleEffect* e : scene.LiveComponents<ParticleEffect>()) {
    if (e->IsActiveAndEnabled()) e->Simulate(dt);
  }
}

void ParticleEffect::OnEnable() {
  if (PlayOnAwake) Play();
}

// Clearing _playing also lets Play start a fresh cycle when the effect is enabled again.
void ParticleEffect::OnDisable() { Stop(true); }

void ParticleEffect::Play() {
  if (_playing) return;  // already running: keep its cycle and bursts where they are
  _playing = true;
  _time = 0.0f;
  _emitOwed = 0.0f;
  _nextBurst = 0;
}

void ParticleEffect::Stop(bool clear) {
  _playing = false;
  if (clear) _particles.clear();
}

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
  // At the limit the new particle is dropped, not an old one, and its share of the burst or rate
  // is still used up.
  if (static_cast<int>(_particles.size()) >= MaxParticles) return;
  Particle p;
  Vec3 direction = Math::Up;
  switch (Shape) {
    case ParticleShape::Cone: {
      // Uniform over the cap of directions within ConeAngle of +y, starting on the base disc.
      const float cosMax = std::cos(Math::Clamp(ConeAngle, 0.0f, 180.0f) * Math::Deg2Rad);
      // Draws the cosine, not the angle, since equal steps of cosine cover equal areas of the
      // sphere; drawing the angle would crowd the axis. A ConeAngle of 60 gives cosT between 0.5
      // and 1.
      const float cosT = Math::Lerp(1.0f, cosMax, Random::Value());
      const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
      const float phi = Random::Range(0.0f, 2.0f * Math::Pi);
      direction = Vec3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
      const Vec2 disc = Random::InsideUnitCircle() * Radius;
      p.Position = Vec3(disc.x, 0.0f, disc.y);
      break;
    }
    case ParticleShape::Sphere:
      direction = Random::OnUnitSphere();
      // Position and direction share one vector, so particles fly straight out from the centre.
      p.Position = direction * (Radius * Random::Value());
      break;
    case ParticleShape::Box:
      p.Position = Vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) * BoxSize;
      break;
  }
  const float speed = Random::Range(SpeedMin, SpeedMax);
  p.Velocity = direction * speed;
  // The floor keeps the division by Lifetime in ColorOf and SizeOf meaningful.
  p.Lifetime = std::max(0.01f, Random::Range(LifetimeMin, LifetimeMax));
  p.StartSize = Random::Range(SizeMin, SizeMax);
  p.Tint = Random::Value();
  // World space fixes the position at birth, so moving the object later does not drag the particle
  // along. Local particles stay untransformed until WorldPosition applies the object's current
  // transform.
  if (Space == SimulationSpace::World && IsAttached()) {
    const Mat4& m = GetTransform().LocalToWorld();
    p.Position = Vec3(m * Vec4(p.Position, 1.0f));
    // Directions follow the object's rotation, not its scale.
    p.Velocity = GetTransform().Rotation() * p.Velocity;
  }
  _particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move what is alive first, so new particles start where they are born.
  const Vec3 gravity = Vec3(0.0f, -9.81f, 0.0f) * GravityModifier;
  // Exponential decay depends on elapsed time, not on the number of steps: a Drag of 1 keeps about
  // 0.61 of the speed over half a second, in one step or ten.
  const float keep = Drag > 0.0f ? std::exp(-Drag * dt) : 1.0f;
  for (Particle& p : _particles) {
    p.Age += dt;
    p.Velocity = (p.Velocity + gravity * dt) * keep;
    p.Position += p.Velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

  // Comes after the particles have moved, so those left by Stop still live out their lives.
  if (!_playing) return;
  // A zero-length cycle would never end; a very short one still loops.
  const float duration = std::max(Duration, 0.01f);
  float remaining = dt;
  // Each pass covers the time up to the cycle's end, so a long step may cross several cycles. With
  // Duration 1, _time 0.9 and dt 0.3, the first pass takes 0.1 and the second 0.2.
  while (_playing) {
    const float cycleLeft = std::max(0.0f, duration - _time);
    const float step = std::min(remaining, cycleLeft);
    const float end = _time + step;
    // BurstTimes must ascend, as an early time listed after a later one waits for it. A burst
    // without a matching count emits nothing.
    while (_nextBurst < BurstTimes.size() && BurstTimes[_nextBurst] <= end) {
      Emit(_nextBurst < BurstCounts.size() ? BurstCounts[_nextBurst] : 0);
      ++_nextBurst;
    }
    _emitOwed += RateOverTime * step;
    // The fraction carries over, or low rates would never emit: at 10 per second and 0.016 s
    // steps, 0.16 is owed each time, so the seventh step reaches 1.12, emits one and keeps 0.12.
    const int whole = static_cast<int>(_emitOwed);
    _emitOwed -= static_cast<float>(whole);
    Emit(whole);
    _time = end;
    remaining -= step;
    if (_time < duration) break;
    if (!Looping) {
      _playing = false;
      break;
    }
    _time = 0.0f;
    _nextBurst = 0;
    // When the step ends exactly with the cycle, a burst at time 0 waits for the next Simulate.
    if (remaining <= 0.0f) break;
  }
}

Color ParticleEffect::ColorOf(const Particle& p) const {
  const float life = p.Lifetime > 0.0f ? p.Age / p.Lifetime : 1.0f;
  const Color start = Math::Lerp(StartColorA, StartColorB, p.Tint);
  const Color tint = Curve(ColorOverLife, life, Color::White(),
                           [](const Color& a, const Color& b, float t) { return Math::Lerp(a, b, t); });
  return {start.r * tint.r, start.g * tint.g, start.b * tint.b, start.a * tint.a};
}

float ParticleEffect::SizeOf(const Particle& p) const {
  const float life = p.Lifetime > 0.0f ? p.Age / p.Lifetime : 1.0f;
  return p.StartSize * Curve(SizeOverLife, life, 1.0f, [](float a, float b, float t) { return a + (b - a) * t; });
}

Vec3 ParticleEffect::WorldPosition(const Particle& p) const {
  if (Space == SimulationSpace::World || !IsAttached()) return p.Position;
  return Vec3(GetTransform().LocalToWorld() * Vec4(p.Position, 1.0f));
}

}  // namespace Engine
