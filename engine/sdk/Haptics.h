// Haptic feedback: short impact taps and a success pattern. A phone would vibrate;
// in the browser the phone does (Haptics_web.cpp); on the desktop an attached game
// controller rumbles (Haptics_desktop.cpp), and without one nothing
// happens. Every call is kept in a history so tests and the log can see it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

enum class ImpactStyle { Light, Soft, Medium, Heavy, Rigid };

enum class HapticPattern { Impact, Success };

struct HapticOptions {
  // Off for feedback that belongs to the phone alone (a settings toggle, say).
  bool GamepadRumble = true;
};

struct HapticEvent {
  HapticPattern Pattern = HapticPattern::Impact;
  ImpactStyle Style = ImpactStyle::Medium;  // impacts only
  bool Rumbled = false;                     // a controller (or the phone) took it
  friend bool operator==(const HapticEvent&, const HapticEvent&) = default;
};

class Haptics {
 public:
  using Listener = std::function<void(const HapticEvent&)>;

  Haptics() = default;
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  void PlayImpact(ImpactStyle style, HapticOptions options = {});
  void PlaySuccess(HapticOptions options = {});

  const std::vector<HapticEvent>& History() const { return _history; }
  void ClearHistory() { _history.clear(); }
  void SetListener(Listener listener) { _listener = std::move(listener); }

  // Headless runs and tests turn the device off: calls are still recorded.
  void SetDeviceEnabled(bool enabled) { _deviceEnabled = enabled; }
  bool DeviceEnabled() const { return _deviceEnabled; }

 private:
  // Rumbles the first attached controller (vibrates the phone in the browser);
  // false when there is none.
  bool Rumble(uint16_t low, uint16_t high, uint32_t milliseconds);
  bool OpenController();
  void Record(HapticEvent event);

  std::vector<HapticEvent> _history;
  Listener _listener;
  void* _controller = nullptr;  // SDL_GameController, opened on first use
  bool _deviceEnabled = true;
  bool _subsystemTried = false;
  bool _subsystemReady = false;
};

std::string_view ImpactStyleName(ImpactStyle style);

// The engine's one haptics service.
Haptics& MainHaptics();

}  // namespace Engine
