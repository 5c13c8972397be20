/*
 * Writes an instance's choice and the process-wide flag together on each load and set, so the
 * latest load or set by any instance decides what call sites see.
 */
#include "game/utils/VibroService.h"

#include "engine/core/Prefs.h"

namespace Modules::VibroService {

VibroSettings::VibroSettings() { Load(); }

void VibroSettings::Load() {
  const int stored = Engine::Prefs::Store().GetInt(PrefsKey, 1);
  _vibroEnbaled = stored == 1;
  _vibroEnabledGlobal = _vibroEnbaled;
}

void VibroSettings::SetVibro(bool enabled) {
  _vibroEnbaled = enabled;
  _vibroEnabledGlobal = enabled;
  Save();
}

void VibroSettings::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(PrefsKey, _vibroEnbaled ? 1 : 0);
  store.Flush();
}

}  // namespace Modules::VibroService
