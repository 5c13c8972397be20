// The screen layers and identifiers the game requests; the screens collection
// registers its templates under these numbers.
#pragma once

namespace Modules::Rungmark::UI {

enum class Layers : int { MainLayer = 0, SecondLayer = 1 };

enum class MainScreens : int {
  TTS = 0,
  GamePlay = 1,
  RoundCompleted = 2,
  RoundFailed = 3,
  RaycastBlock = 4,
  Tutorial = 5,
  LevelLoadFailed = 6,
  Pause = 7
};

enum class SecondScreens : int { GamePlay = 0 };

// Any layer: no screen of that layer is shown.
inline constexpr int NoScreen = -100;

constexpr int Id(Layers v) { return static_cast<int>(v); }
constexpr int Id(MainScreens v) { return static_cast<int>(v); }
constexpr int Id(SecondScreens v) { return static_cast<int>(v); }

}  // namespace Modules::Rungmark::UI
