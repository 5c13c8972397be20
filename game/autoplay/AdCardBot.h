// The bot's hand for the ad SDK's cards: it accepts the privacy card and closes
// full-screen ads once their close button shows, through the real pointer like
// a player's finger. Cards run on real time (the game clock stands still under
// an ad), so it counts real seconds.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Engine {
class Input;
class Scene;
}  // namespace Engine

namespace Modules::Autoplay {

class AdCardBot {
 public:
  // Seconds a card is looked at before the bot answers it.
  static constexpr double ReadSeconds = 0.6;

  // True while a card is up: the card has the pointer and the game bot waits.
  bool Drive(Engine::Scene& scene, Engine::Input& input, double realDelta);

  // Where a card's button is on screen (object path from the card's root), if it shows.
  static std::optional<Engine::Vec2> ButtonCentre(Engine::Scene& scene, const char* card, const char* path);

 private:
  double _looked = 0.0;
  bool _releaseNext = false;
};

}  // namespace Modules::Autoplay
