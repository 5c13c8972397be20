/*
 * Answers the ad SDK's cards with pointer events spread over several frames. Drive asks the SDK
 * what is showing, frees a pointer the game still holds, waits out the reading time, then presses
 * the button found by ButtonCentre and lets go on its next call. Its return value tells the caller
 * whether the pointer is taken for this frame.
 */
#include "game/autoplay/AdCardBot.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/RectTransform.h"

namespace Modules::Autoplay {

std::optional<Engine::Vec2> AdCardBot::ButtonCentre(Engine::Scene& scene, const char* card, const char* path) {
  for (Engine::SceneObject* root : scene.Roots()) {
    if (root->Name() != card || !root->ActiveInHierarchy()) continue;
    Engine::SceneObject* button = root->Find(path);
    // The first active root with the card's name decides; later roots are not tried.
    if (button == nullptr || !button->ActiveInHierarchy()) return std::nullopt;
    const auto* rect = button->GetComponent<Engine::Ui::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const auto& r = rect->ScreenRect();
    if (r.Size().x <= 1.0f || r.Size().y <= 1.0f) return std::nullopt;
    return r.Center();
  }
  return std::nullopt;
}

bool AdCardBot::Drive(Engine::Scene& scene, Engine::Input& input, double realDelta) {
  const Engine::Sdk::MediationSdk& sdk = Engine::Sdk::Mediation();
  const bool card = sdk.ConsentCardShowing() || sdk.FullScreenShowing();
  // Comes before the card check, because the press may already have closed the card and the
  // pointer must still come up.
  if (_releaseNext) {
    if (input.Pointer()) input.Apply(Engine::PointerAction::Up, input.PointerPosition());
    _releaseNext = false;
    return true;
  }
  if (!card) {
    _looked = 0.0;
    return false;
  }
  // A finger still down from the game lets go first.
  if (input.Pointer()) {
    input.Apply(Engine::PointerAction::Up, input.PointerPosition());
    return true;
  }
  // Like a player, it finds the close button a moment after it shows.
  if (sdk.FullScreenShowing() && !sdk.CloseButtonVisible()) {
    // Restarting the count here makes the reading time run from when the close button appears, not
    // from when the ad opened.
    _looked = 0.0;
    return true;
  }
  _looked += realDelta;
  if (_looked < ReadSeconds) return true;
  std::optional<Engine::Vec2> at;
  if (sdk.ConsentCardShowing()) {
    at = ButtonCentre(scene, "OrvaneConsentCard", "Card/Accept");
  } else if (sdk.CloseButtonVisible()) {
    at = ButtonCentre(scene, "OrvaneAdCard", "Backdrop/Close");
  }
  // With no button found, _looked stays past the limit and the search repeats on the next call.
  // After a press it restarts, so a card that stays up is pressed again 0.6 seconds later.
  if (at) {
    input.Apply(Engine::PointerAction::Move, *at);
    input.Apply(Engine::PointerAction::Down, *at);
    _releaseNext = true;
    _looked = 0.0;
  }
  return true;
}

}  // namespace Modules::Autoplay
