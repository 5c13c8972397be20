// The ECS records that point systems at the race HUD's widgets; each widget adds
// its own when its screen is made.
#pragma once

#include "engine/scene/Handles.h"

class PlayerProgressBar;
class LevelNumber;
class ArrowStairs2D;
class TutorialArrows;

// On an entity of its own, one per bar.
struct PlayerProgressBarView {
  Engine::ComponentHandle<PlayerProgressBar> View;
  int PlayerId = 0;
};

// On the entity of the screen that holds the label.
struct LevelNumberView {
  Engine::ComponentHandle<LevelNumber> View;
};

// On the entity of the screen that holds the arrow.
struct ArrowStairsView {
  Engine::ComponentHandle<ArrowStairs2D> View;
};

// On the entity of the screen that holds the tutorial arrows.
struct TutorialArrowsView {
  Engine::ComponentHandle<TutorialArrows> View;
};
