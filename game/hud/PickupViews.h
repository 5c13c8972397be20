// The records that point the pickup systems at their HUD widgets; each widget
// adds its own to the entity of its screen when the screen is made.
#pragma once

#include "engine/scene/Handles.h"

class BoostTimer;
class CollectableCounter;

struct BoostTimerView {
  Engine::ComponentHandle<BoostTimer> View;
};

struct CollectableCounterView {
  Engine::ComponentHandle<CollectableCounter> View;
};
