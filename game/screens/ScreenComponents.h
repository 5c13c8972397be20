// The ECS side of the screens: requests to show a screen, the record of each
// created screen, and the refresh signals that views listen to.
#pragma once

#include "engine/scene/Handles.h"

namespace UICoreECS {

class ECSUIScreen;

// Request: show screen ID on layer Layer; ID -100 hides every screen of the layer.
struct ShowScreenTag {
  int Layer = 0;
  int ID = 0;
};

// One per created screen, on the screen's own entity.
struct UIScreen {
  int Layer = 0;
  int ID = 0;
  bool Active = false;
  Engine::ComponentHandle<ECSUIScreen> Screen;
};

// The screen was shown in this frame; removed at the start of the "UICore" group.
struct ScreenUpdateTag {};

// Asks every view that shows data to refresh; removed at "EndFrame".
struct UIUpdate {};

// The identifier that means "no screen on this layer".
inline constexpr int NoScreenID = -100;

}  // namespace UICoreECS
