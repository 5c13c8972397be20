#include "game/race/RaceAiTypes.h"

namespace Modules {

void RegisterRaceAiTypes() {
  // Nothing to register yet: these systems read the shared race components and
  // settings (registered with them) and their own records (CameraFocus) are
  // made in code, never named in content.
}

}  // namespace Modules
