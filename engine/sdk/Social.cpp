/*
 * Simulates a start-up delay by counting down in Update; a negative _initLeft means no
 * initialisation is running.
 */
#include "engine/sdk/Social.h"

#include "engine/core/Log.h"

namespace Engine::Sdk {

void SocialSdk::Init(std::function<void()> done) {
  if (done) _pending.push_back(std::move(done));
  if (_initLeft < 0.0) _initLeft = InitSeconds;
}

void SocialSdk::ActivateApp() {
  ++_activations;
  Log::Info("SocialSdk: app activation reported");
}

void SocialSdk::Update(double realDelta) {
  if (_initLeft < 0.0) return;
  _initLeft -= realDelta;
  if (_initLeft > 0.0) return;
  _initLeft = -1.0;
  _initialized = !_failNext;
  _failNext = false;
  // Moved out first, so a callback may call Init again: its new callback waits for the next
  // countdown. Callbacks run after a failed start too, so they should check IsInitialized.
  auto callbacks = std::move(_pending);
  _pending.clear();
  for (auto& callback : callbacks) callback();
}

void SocialSdk::Reset() { *this = SocialSdk(); }

SocialSdk& Social() {
  static SocialSdk sdk;
  return sdk;
}

}  // namespace Engine::Sdk
