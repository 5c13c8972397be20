#include "game/autoplay/AutoplayBot.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/HazardTally.h"
#include "game/game_flow/StateTransitionButton.h"
#include "game/game_flow/TTSButton.h"

namespace Modules::Autoplay {

namespace {

using Engine::Vec2;
using Engine::Vec3;

// Where a widget sits on the screen, if it is showing.
template <class T>
std::optional<Vec2> CentreOf(const T& widget) {
  if (!widget.IsActiveAndEnabled()) return std::nullopt;
  const auto* rect = widget.Object().template GetComponent<Engine::Ui::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  const auto& r = rect->ScreenRect();
  if (r.Size().x <= 1.0f || r.Size().y <= 1.0f) return std::nullopt;
  return r.Center();
}

// The joystick's resting point and how far the bot drags it, in screen heights:
// between the dead zone and the full-speed zone of the player settings.
constexpr float kOriginY = 0.3f;
constexpr float kDrag = 0.08f;
// Seconds a result screen is left to animate in before the bot clicks.
constexpr float kReadTime = 0.8f;
// How much longer than the straight way a run past a boost or a coin may be (m).
constexpr float kPickupDetour = 2.0f;

}  // namespace

void AutoplayBot::ReleaseIfHeld(Engine::Input& input) {
  if (input.Pointer()) input.Apply(Engine::PointerAction::Up, input.PointerPosition());
  _steering = false;
}

void AutoplayBot::Click(Engine::Input& input, Vec2 at) {
  if (input.Pointer()) input.Apply(Engine::PointerAction::Up, input.PointerPosition());
  input.Apply(Engine::PointerAction::Move, at);
  input.Apply(Engine::PointerAction::Down, at);
  _releaseNext = true;
  _steering = false;
  _cooldown = 1.0f;
}

std::optional<Vec2> AutoplayBot::FindStartArea(Engine::Scene& scene) const {
  for (Rungmark::TTSButton* button : scene.FindComponents<Rungmark::TTSButton>())
    if (auto at = CentreOf(*button)) return at;
  return std::nullopt;
}

std::optional<Vec2> AutoplayBot::FindResultButton(Engine::Scene& scene, bool restart) const {
  using States = Rungmark::StateTransitionButton::States;
  std::optional<Vec2> next;
  std::optional<Vec2> again;
  for (Rungmark::StateTransitionButton* button : scene.FindComponents<Rungmark::StateTransitionButton>()) {
    auto at = CentreOf(*button);
    if (!at) continue;
    if (button->GetState() == States::NextLevelState && !next) next = at;
    if (button->GetState() == States::RestartRoundState && !again) again = at;
  }
  if (restart && again) return again;
  return next ? next : again;
}

void AutoplayBot::Steer(Engine::Input& input, const RaceView& race, Engine::Ecs::World& world) {
  auto player = race.Player();
  if (!player) return;
  Vec3 target = player->Position;
  const int needed = race.Target() - race.StairsPlanks(player->Id);
  auto stairs = race.StairsCenter(player->Id);
  std::vector<Vec3> planks = race.FreePlanks();
  if (stairs && (player->Carried >= needed || (planks.empty() && player->Carried > 0))) {
    target = *stairs;
  } else {
    float best = 9999.0f;
    for (const Vec3& p : planks) {
      const float d = Engine::Math::Distance(p, player->Position);
      if (d < best) {
        best = d;
        target = p;
      }
    }
    if (planks.empty() && stairs) target = *stairs;
  }
  // A boost or a coin close to the way there is worth the small detour.
  const float direct = Engine::Math::Distance(player->Position, target);
  float bestDetour = kPickupDetour;
  for (const Vec3& p : HazardTally::Pickups(world)) {
    const float extra = Engine::Math::Distance(player->Position, p) + Engine::Math::Distance(p, target) - direct;
    const bool ahead = Engine::Math::Dot(p - player->Position, target - player->Position) > 0.0f;
    if (ahead && extra < bestDetour && Engine::Math::Distance(player->Position, p) > 0.3f) {
      bestDetour = extra;
      target = p;
    }
  }
  target = HazardTally::AroundObstacles(player->Position, target, HazardTally::Obstacles(world));
  Vec3 to = target - player->Position;
  to.y = 0.0f;
  if (_detourFor > 0.0f) to = _detour;
  const float length = std::sqrt(to.x * to.x + to.z * to.z);
  if (length < 0.05f) return;

  const float w = static_cast<float>(input.ScreenWidth());
  const float h = static_cast<float>(input.ScreenHeight());
  const Vec2 origin{w * 0.5f, h * kOriginY};
  // Normalised screen units: x by the width, y by the height; screen x drives
  // world x and screen y world z.
  const Vec2 at{origin.x + to.x / length * kDrag * w, origin.y + to.z / length * kDrag * h};
  if (!input.Pointer()) {
    input.Apply(Engine::PointerAction::Move, origin);
    input.Apply(Engine::PointerAction::Down, origin);  // the first held frame only places the joystick
  } else {
    input.Apply(Engine::PointerAction::Move, at);
  }
  _steering = true;
}

void AutoplayBot::Drive(Engine::Scene& scene, Engine::Input& input, float deltaTime) {
  if (_releaseNext) {
    if (input.Pointer()) input.Apply(Engine::PointerAction::Up, input.PointerPosition());
    _releaseNext = false;
    return;
  }
  _cooldown -= deltaTime;
  Engine::Ecs::World* world = _worlds.Find(scene);
  if (world == nullptr) return;
  RaceView race(*world);
  const RaceState state = race.State();
  const Engine::Ecs::Entity entity = race.StateEntity();
  if (entity != _seenState) {
    _seenState = entity;
    _inState = 0.0f;
    _restartChoice = state == RaceState::RoundFailed && Engine::Random::Range(0, 4) == 0;
    if (state == RaceState::GamePlay) _skill = Engine::Random::Range(0.2f, 1.0f);
  }
  _inState += deltaTime;

  if (auto player = race.Player()) {
    const float moved = Engine::Math::Distance(player->Position, _lastPosition);
    _lastPosition = player->Position;
    _stillFor = (state == RaceState::GamePlay && moved < 0.01f) ? _stillFor + deltaTime : 0.0f;
    _detourFor -= deltaTime;
    // Stuck against something, or (less skilled) looking elsewhere for a moment.
    const bool distracted =
        state == RaceState::GamePlay && Engine::Random::Value() < (1.0f - _skill) * 0.9f * deltaTime;
    if ((_stillFor > 1.0f || distracted) && _detourFor <= 0.0f) {
      const float angle = Engine::Random::Range(0.0f, 6.2831853f);
      _detour = Vec3(std::cos(angle), 0.0f, std::sin(angle));
      _detourFor = distracted ? Engine::Random::Range(0.5f, 1.6f) : 0.7f;
      _stillFor = 0.0f;
    }
  }

  switch (state) {
    case RaceState::NextLevel:
      if (_inState <= kReadTime) break;
      if (auto area = FindStartArea(scene)) {
        if (_cooldown <= 0.0f) Click(input, *area);
      } else if (race.Player()) {
        Steer(input, race, *world);  // the first level starts with a drag instead of a press
      }
      break;
    case RaceState::GamePlay:
      Steer(input, race, *world);
      break;
    case RaceState::RoundCompleted:
    case RaceState::RoundFailed:
      if (_cooldown <= 0.0f && _inState > kReadTime) {
        if (auto button = FindResultButton(scene, _restartChoice)) Click(input, *button);
      } else if (_steering) {
        ReleaseIfHeld(input);
      }
      break;
    default:
      if (_steering) ReleaseIfHeld(input);
      break;
  }
}

}  // namespace Modules::Autoplay
