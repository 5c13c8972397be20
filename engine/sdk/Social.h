// The social SDK: initialised once per run with a completion callback that comes
// back on the main thread a moment later, and told when the app is activated.
#pragma once

#include <functional>
#include <vector>

namespace Engine::Sdk {

class SocialSdk {
 public:
  static constexpr double InitSeconds = 0.25;  // real seconds the start-up takes

  bool IsInitialized() const { return _initialized; }
  // Starts initialisation; `done` runs on the main thread when it ends. A call
  // while one is under way only adds its callback.
  void Init(std::function<void()> done);
  // Reports the app's activation (logged; counted for tests and the report).
  void ActivateApp();
  int Activations() const { return _activations; }

  // Main loop, real seconds.
  void Update(double realDelta);
  void Reset();
  // Test switch: the next initialisation ends without success.
  void SetFailNextInit(bool fail) { _failNext = fail; }

 private:
  std::vector<std::function<void()>> _pending;
  double _initLeft = -1.0;
  bool _initialized = false;
  bool _failNext = false;
  int _activations = 0;
};

SocialSdk& Social();

}  // namespace Engine::Sdk
