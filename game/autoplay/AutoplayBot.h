// A bot that plays the player's side through the real pointer: it presses the
// tap-to-start screen, drags a floating joystick towards planks and its own
// staircase, and clicks the result screen's buttons, exactly as a finger would.
// It reads the race but never writes game data.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/ecs/Entity.h"
#include "game/autoplay/RaceView.h"

namespace Engine {
class Input;
class Scene;
}  // namespace Engine

namespace Modules::Autoplay {

class AutoplayBot {
 public:
  // One frame of the bot, after the device was read and before the pointer is dispatched.
  void Drive(Engine::Scene& scene, Engine::Input& input, float deltaTime);

 private:
  void Click(Engine::Input& input, Engine::Vec2 at);
  void Steer(Engine::Input& input, const RaceView& race, Engine::Ecs::World& world);
  void ReleaseIfHeld(Engine::Input& input);
  std::optional<Engine::Vec2> FindStartArea(Engine::Scene& scene) const;
  std::optional<Engine::Vec2> FindResultButton(Engine::Scene& scene, bool restart) const;

  WorldFinder _worlds;
  Engine::Ecs::Entity _seenState;
  float _inState = 0.0f;   // seconds since the current state appeared
  float _cooldown = 0.0f;  // seconds before the next click
  bool _releaseNext = false;
  bool _steering = false;
  bool _restartChoice = false;
  // Unsticking: when the player has not moved for a while, run sideways a moment.
  Engine::Vec3 _lastPosition{0.0f};
  float _stillFor = 0.0f;
  float _detourFor = 0.0f;
  Engine::Vec3 _detour{1.0f, 0.0f, 0.0f};
  // Like a person, the bot is not equally sharp every round: a lower skill means
  // more moments of running off in some other direction, so it loses now and then.
  float _skill = 1.0f;
};

}  // namespace Modules::Autoplay
