/*
 * Keeps the wallet amounts and passes changes through SetAmount, which stores, signals and saves;
 * loading sets the amount directly and does neither.
 */
#include "game/currency/WalletsFacade.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Prefs.h"

namespace Modules::Currency {

int Wallet::Sum(int a, int b) {
  // Widened before adding, so the sum cannot overflow int: 999,999,990 + 20 gives 1,000,000,000,
  // and 5 + -8 gives 0.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, 0, MaxAmount));
}

// Takes the value as it is; the callers here pass 0 or a result of Sum, which keeps the range.
void Wallet::SetAmount(int value) {
  _amount = value;
  _world->NewEntity().Get<CurrencyChangedSignal>();
  Save();
}

void Wallet::Save() const {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(SaveKey(), _amount);
  store.Flush();
}

void Wallet::Load() { _amount = Engine::Prefs::Store().GetIntInRange(SaveKey(), 0, 0, MaxAmount); }

// The target is credited before this wallet is emptied, because the sum reads _amount. The target
// must be another wallet, as the second step would zero it.
void Wallet::TransitAll(Wallet& target) {
  target.SetAmount(Sum(target.Amount(), _amount));
  SetAmount(0);
}

WalletsFacade::WalletsFacade(int amount, Engine::Ecs::World& world) {
  Wallets.reserve(static_cast<size_t>(amount));
  for (int id = 0; id < amount; ++id) {
    Wallets.emplace_back(world, id);
    // The round reward and offline earnings start every run at zero.
    if (id != static_cast<int>(WalletType::RoundReward) && id != static_cast<int>(WalletType::OfflineEarnings))
      Wallets.back().Load();
  }
}

Wallet& WalletsFacade::Get(WalletType type) {
  const auto index = static_cast<size_t>(type);
  RM_ASSERT(index < Wallets.size(), "no wallet of that type in this facade");
  return Wallets[index];
}

void WalletsFacade::Save() const {
  for (const Wallet& w : Wallets) w.Save();
}

// Unlike the constructor, this also loads the round reward and offline earnings.
void WalletsFacade::Load() {
  for (Wallet& w : Wallets) w.Load();
}

void WalletsFacade::AddRoundReward(int amount) { RoundReward().SetAmount(Wallet::Sum(RoundReward().Amount(), amount)); }

void WalletsFacade::ConsumeOfflineEarnings() { OfflineEarnings().TransitAll(Player()); }

void WalletsFacade::TransitRewardToPlayer() {
  Player().SetAmount(Wallet::Sum(Player().Amount(), RoundReward().Amount()));
}

void WalletsFacade::ClearReward() { RoundReward().SetAmount(0); }

}  // namespace Modules::Currency
