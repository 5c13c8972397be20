/*
 * Puts a RoundSummary into words on the card's labels: Show picks the headline from who won and
 * how near the player came, then writes the detail and coin lines. It keeps no state between
 * calls, so it can be called each frame with newer coin totals.
 */
#include "game/hud/RoundResultCard.h"

#include <cmath>

void RoundResultCard::Describe(Engine::FieldList<RoundResultCard>& f) {
  f.Field("Headline", &RoundResultCard::Headline);
  f.Field("Detail", &RoundResultCard::Detail);
  f.Field("RoundCoins", &RoundResultCard::RoundCoins);
  f.Field("TotalCoins", &RoundResultCard::TotalCoins);
  f.Field("CloseFraction", &RoundResultCard::CloseFraction);
  f.Field("WinHeadline", &RoundResultCard::WinHeadline);
  f.Field("CloseHeadline", &RoundResultCard::CloseHeadline);
  f.Field("LoseHeadline", &RoundResultCard::LoseHeadline);
}

bool RoundSummary::WasClose(float fraction) const {
  // A target of zero or less would make the threshold meaningless, and a player with no steps is
  // not close whatever the fraction.
  if (PlayerWon || Target <= 0 || PlayerPlanks <= 0) return false;
  // With a fraction of 0.75 and a target of 10, 7.5 rounds up to 8: 8 planks are close, 7 are not.
  return static_cast<float>(PlayerPlanks) >= std::ceil(fraction * static_cast<float>(Target));
}

void RoundResultCard::Init(Engine::Ecs::World&, Engine::Ecs::Entity screen) {
  screen.Get<RoundResultCardView>().View = this;
}

namespace {

void Set(const Engine::ComponentHandle<Engine::Ui::Label>& handle, std::string text) {
  // A label that is not set is skipped, so a card may leave out some of its lines.
  if (Engine::Ui::Label* label = handle.Get()) {
    label->Overflow = Engine::Ui::TextOverflow::ShrinkToFit;
    label->SetText(std::move(text));
  }
}

}  // namespace

void RoundResultCard::Show(const RoundSummary& s) {
  if (s.PlayerWon) {
    Set(Headline, WinHeadline);
    Set(Detail, "Your stairs were first!");
  } else {
    Set(Headline, s.WasClose(CloseFraction) ? CloseHeadline : LoseHeadline);
    const std::string who = s.WinnerName.empty() ? "A rival" : s.WinnerName;
    Set(Detail, who + " built first - you laid " + std::to_string(s.PlayerPlanks) + "/" + std::to_string(s.Target));
  }
  Set(RoundCoins, "+" + std::to_string(s.RoundCoins) + " <sprite=0> this round");
  Set(TotalCoins, "Total " + std::to_string(s.TotalCoins) + " <sprite=0>");
}
