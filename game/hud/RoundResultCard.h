// The round result card's own lines: the headline ("SO CLOSE!" only when the
// player really was close), who built first, and the coins picked up this round
// with the coin total. RoundResultSystem fills it; every label shrinks a long
// name to fit rather than cut it.
#pragma once

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Label.h"
#include "game/screens/AUIEntity.h"

// What the card says about one finished round.
struct RoundSummary {
  bool PlayerWon = false;
  std::string WinnerName;  // the winner's name from its progress bar ("" without one)
  int PlayerPlanks = 0;    // steps on the player's staircase when the race was won
  int Target = 0;          // the planks the level needed
  int RoundCoins = 0;      // picked up this round
  int TotalCoins = 0;      // the "Collectable" total

  // Close: a rival won while the player's staircase stood within the last
  // `1 - fraction` of the target (at least one step laid).
  bool WasClose(float fraction) const;
};

class RoundResultCard : public UICoreECS::AUIEntity {
 public:
  Engine::ComponentHandle<Engine::Ui::Label> Headline;
  Engine::ComponentHandle<Engine::Ui::Label> Detail;
  Engine::ComponentHandle<Engine::Ui::Label> RoundCoins;
  Engine::ComponentHandle<Engine::Ui::Label> TotalCoins;
  float CloseFraction = 0.75f;
  std::string WinHeadline = "GREAT!";
  std::string CloseHeadline = "SO CLOSE!";
  std::string LoseHeadline = "NICE TRY!";

  static void Describe(Engine::FieldList<RoundResultCard>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  void Show(const RoundSummary& summary);
};

// On the entity of the screen that holds the card.
struct RoundResultCardView {
  Engine::ComponentHandle<RoundResultCard> View;
};
