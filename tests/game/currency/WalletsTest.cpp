// Wallets on a real SQLite store in a temporary folder: every change is saved
// at once and signalled, and the views show the amounts after a refresh.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/currency/CurrencyProvider.h"
#include "game/currency/WalletUI.h"
#include "game/currency/WalletsFacade.h"
#include "game/screens/ScreenComponents.h"
#include "tests/support/TempDir.h"

namespace Modules::Currency {
namespace {

using namespace Engine::Ecs;

// SetUp opens a file-backed store for each test. TearDown swaps in an in-memory one before the
// members are destroyed, so the store is replaced while `dir` still exists.
class Wallets : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override { Engine::Prefs::Install(Engine::PrefsStore::InMemory()); }
  // Closes the store (flushing it) and opens the same file again, as a restart would.
  void Reopen() { Engine::Prefs::Install(Engine::PrefsStore::Open(dir / "prefs.db")); }
  // Counts the signal entities still in the world. No system runs in this fixture to remove them,
  // so the count adds up over a test until RemoveAll is called.
  int Signals() { return world.GetFilter<Inc<CurrencyChangedSignal>>().Count(); }
  // The fallback of -1 tells a key that was never written from a saved 0.
  int Stored(const char* key) { return Engine::Prefs::Store().GetInt(key, -1); }

  Tests::TempDir dir;
  World world;
};

TEST_F(Wallets, EveryChangeIsSavedAndSignalledEvenWithoutADifference) {
  WalletsFacade wallets(3, world);
  EXPECT_EQ(wallets.Player().Amount(), 0) << "a fresh store starts at 0";
  EXPECT_EQ(Signals(), 0) << "loading signals nothing";
  wallets.Player().SetAmount(40);
  // The same amount again still raises a signal, which makes the second of the two counted below.
  wallets.Player().SetAmount(40);
  EXPECT_EQ(Signals(), 2);
  wallets.AddRoundReward(7);
  EXPECT_EQ(wallets.RoundReward().Amount(), 7);
  // Reading through a newly opened store proves the amounts reached the file and were not just
  // held in memory.
  Reopen();
  EXPECT_EQ(Stored("c_wallet_0"), 40);
  EXPECT_EQ(Stored("c_wallet_1"), 7);
}

TEST_F(Wallets, OnlyThePlayersWalletSurvivesARestart) {
  // The amounts must be stored before the facade is built, because its constructor reads the
  // player's wallet. The number ending each key is the wallet's index: 0 player, 1 round reward, 2
  // offline earnings.
  Engine::Prefs::Store().SetInt("c_wallet_0", 57);
  Engine::Prefs::Store().SetInt("c_wallet_1", 9);
  Engine::Prefs::Store().SetInt("c_wallet_2", 11);
  WalletsFacade wallets(3, world);
  EXPECT_EQ(wallets.Player().Amount(), 57);
  // The stored 9 is passed over by the constructor, so a reward left from an earlier run does not
  // carry on.
  EXPECT_EQ(wallets.RoundReward().Amount(), 0);
  EXPECT_EQ(wallets.OfflineEarnings().Amount(), 0);
  wallets.Load();  // an explicit load reads them all
  EXPECT_EQ(wallets.OfflineEarnings().Amount(), 11);
}

TEST_F(Wallets, ADamagedStoredAmountIsBroughtIntoRangeAndSumsNeverOverflow) {
  // The largest 32-bit int lies above MaxAmount, so loading lowers it to the cap and logs one
  // warning.
  Engine::Prefs::Store().SetInt("c_wallet_0", 2147483647);
  Engine::Log::ScopedCapture capture;
  WalletsFacade wallets(3, world);
  EXPECT_EQ(wallets.Player().Amount(), Wallet::MaxAmount);
  EXPECT_EQ(capture->Count(Engine::LogLevel::Warning), 1u);
  wallets.AddRoundReward(20);
  // The player is already at the cap, so adding the reward of 20 has to leave the amount there.
  wallets.TransitRewardToPlayer();
  EXPECT_EQ(wallets.Player().Amount(), Wallet::MaxAmount);

  // The other end of the range: a negative stored amount loads as 0.
  Engine::Prefs::Store().SetInt("c_wallet_0", -7);
  wallets.Load();
  EXPECT_EQ(wallets.Player().Amount(), 0);
}

TEST_F(Wallets, TransfersBetweenWallets) {
  WalletsFacade wallets(3, world);
  wallets.Player().SetAmount(5);
  wallets.AddRoundReward(20);
  // 5 + 20 gives 25. The transfer adds to the player without emptying the reward, so a second call
  // before ClearReward would add the 20 again.
  wallets.TransitRewardToPlayer();
  EXPECT_EQ(wallets.Player().Amount(), 25);
  EXPECT_EQ(wallets.RoundReward().Amount(), 20) << "the reward stays until it is cleared";
  wallets.ClearReward();
  EXPECT_EQ(wallets.RoundReward().Amount(), 0);

  wallets.OfflineEarnings().SetAmount(3);
  // Drops the signals left by the changes above, so the next count covers ConsumeOfflineEarnings
  // alone.
  world.RemoveAll<CurrencyChangedSignal>();
  // Moves the 3 over, 25 + 3 = 28, and empties the source, which is one signal for each wallet.
  wallets.ConsumeOfflineEarnings();
  EXPECT_EQ(Signals(), 2) << "TransitAll changes two wallets";
  EXPECT_EQ(wallets.Player().Amount(), 28);
  EXPECT_EQ(wallets.OfflineEarnings().Amount(), 0);
  Reopen();
  EXPECT_EQ(Stored("c_wallet_0"), 28);
  EXPECT_EQ(Stored("c_wallet_2"), 0);
}

// The provider's systems with two player views and one reward view on a screen.
class WalletViews : public Wallets {
 protected:
  void SetUp() override {
    Wallets::SetUp();
    // Stored before the provider builds its systems, since a WalletsFacade takes the player's
    // amount when it is constructed.
    Engine::Prefs::Store().SetInt("c_wallet_0", 57);
    auto end = std::make_unique<SystemGroup>(world, "EndFrame");
    // The reference is taken before `end` is moved into the root. The group goes in last, so
    // signals are removed only after the provider's systems have seen them.
    SystemGroup& endFrame = *end;
    root.Add(provider.GetSystems(world, endFrame, root));
    root.Add(std::move(end));
    root.Init();
  }
  Engine::Ui::Label& AddView(WalletType type) {
    Engine::SceneObject& o = scene.CreateObject("Wallet");
    auto& label = o.AddComponent<Engine::Ui::Label>();
    auto& view = o.AddComponent<WalletUI>();
    view.Wallet = type;
    view.Text = &label;
    views.push_back(&view);
    return label;
  }
  WalletsFacade& Facade() { return *root.GetService<WalletsFacade>(); }

  Engine::Scene scene;
  CurrencyProvider provider;
  SystemGroup root{world, "Root"};
  std::vector<WalletUI*> views;
};

TEST_F(WalletViews, ViewsShowTheirWalletAfterARefresh) {
  Engine::Ui::Label& a = AddView(WalletType::Player);
  Engine::Ui::Label& b = AddView(WalletType::Player);
  Engine::Ui::Label& reward = AddView(WalletType::RoundReward);
  root.Run();
  EXPECT_EQ(a.Text, "") << "a view not yet registered by its screen shows nothing";
  // Does by hand what a screen does for its views. There is no screen entity here, so NullEntity
  // is passed.
  for (WalletUI* v : views) v->Init(world, NullEntity);
  root.Run();
  EXPECT_EQ(a.Text, "") << "nothing asked for a refresh yet";
  world.NewEntity().Get<UICoreECS::UIUpdate>();
  root.Run();
  EXPECT_EQ(a.Text, "57 <sprite=0>");
  EXPECT_EQ(b.Text, "57 <sprite=0>");
  EXPECT_EQ(reward.Text, "0 <sprite=0>");

  // No UIUpdate is created this time: the change signal alone has to bring about the refresh.
  Facade().AddRoundReward(12);
  root.Run();
  EXPECT_EQ(reward.Text, "12 <sprite=0>") << "a change refreshes in the same frame";
  EXPECT_EQ(world.GetFilter<Inc<CurrencyChangedSignal>>().Count(), 0) << "signals end at EndFrame";
}

}  // namespace
}  // namespace Modules::Currency
