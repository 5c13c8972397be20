// The fixed set of integer wallets (player money, this round's reward, offline
// earnings). Every change is saved at once and announced with a one-frame
// CurrencyChangedSignal; systems reach the set as the WalletsFacade service.
#pragma once

#include <string>
#include <vector>

#include "engine/ecs/World.h"

namespace Modules::Currency {

enum class WalletType { Player = 0, RoundReward = 1, OfflineEarnings = 2 };

// A wallet changed in this frame (signal entity; removed at "EndFrame").
struct CurrencyChangedSignal {};

inline constexpr const char* WALLET_SAVE_KEY = "c_wallet_";

class Wallet {
 public:
  // No wallet holds more; sums stop here instead of overflowing.
  static constexpr int MaxAmount = 1'000'000'000;
  // a + b kept within 0..MaxAmount.
  static int Sum(int a, int b);

  Wallet(Engine::Ecs::World& world, int id) : _id(id), _world(&world) {}

  int ID() const { return _id; }
  int Amount() const { return _amount; }
  // Stores, signals and saves, even when the value does not change.
  void SetAmount(int value);
  // Writes the amount under "c_wallet_" + id and flushes the store.
  void Save() const;
  // The stored amount, or 0 without a stored one; no signal, no save. A damaged
  // value is brought into 0..MaxAmount with a warning.
  void Load();
  // Moves everything into `target` (two changes, two signals, two saves).
  void TransitAll(Wallet& target);

  std::string SaveKey() const { return WALLET_SAVE_KEY + std::to_string(_id); }

 private:
  int _amount = 0;
  int _id;
  Engine::Ecs::World* _world;
};

class WalletsFacade {
 public:
  // `amount` wallets with ids 0 .. amount-1; all but the reward and offline
  // wallets (ids 1 and 2) are loaded from the store.
  WalletsFacade(int amount, Engine::Ecs::World& world);

  std::vector<Wallet> Wallets;

  Wallet& Get(WalletType type);
  Wallet& Player() { return Get(WalletType::Player); }
  Wallet& RoundReward() { return Get(WalletType::RoundReward); }
  Wallet& OfflineEarnings() { return Get(WalletType::OfflineEarnings); }

  void Save() const;
  void Load();
  void AddRoundReward(int amount);
  void ConsumeOfflineEarnings();
  // Adds the round reward to the player's wallet; the reward keeps its amount.
  void TransitRewardToPlayer();
  void ClearReward();
};

}  // namespace Modules::Currency
