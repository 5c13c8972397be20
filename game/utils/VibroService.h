// The player's vibration choice: loaded from the store, saved at once on every
// change, and mirrored in a process-wide flag that every haptic call site checks.
#pragma once

namespace Modules::VibroService {

class VibroSettings {
 public:
  static constexpr const char* PrefsKey = "vibro_enabled";

  // Loads the stored choice.
  VibroSettings();
  virtual ~VibroSettings() = default;

  // Only a stored 1 means on; a missing key means on.
  void Load();
  // Sets the choice and saves it.
  void SetVibro(bool enabled);
  // Writes 1 or 0 and flushes the store at once.
  void Save();

  // This instance's view of the choice, as last loaded or set here.
  bool Enabled() const { return _vibroEnbaled; }

  // The flag call sites read; false until the first VibroSettings loads.
  static bool VibroEnabled() { return _vibroEnabledGlobal; }

 private:
  bool _vibroEnbaled = false;
  static inline bool _vibroEnabledGlobal = false;
};

}  // namespace Modules::VibroService
