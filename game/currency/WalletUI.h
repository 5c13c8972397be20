// The wallet view on a screen: a label showing the amount of one wallet with
// the currency icon after it. It registers itself in the world when its
// screen is made, so WalletUISystem can drive it.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/currency/WalletsFacade.h"
#include "game/screens/AUIEntity.h"

namespace Modules::Currency {

class WalletUI;

// Points at one wallet view.
struct WalletUIView {
  Engine::ComponentHandle<WalletUI> View;
};

class WalletUI : public UICoreECS::AUIEntity {
 public:
  WalletType Wallet = WalletType::Player;
  Engine::ComponentHandle<Engine::Ui::Label> Text;

  static void Describe(Engine::FieldList<WalletUI>& f) {
    f.Enum("Wallet", &WalletUI::Wallet,
           {{"Player", WalletType::Player},
            {"RoundReward", WalletType::RoundReward},
            {"OfflineEarnings", WalletType::OfflineEarnings}});
    f.Field("Text", &WalletUI::Text);
  }

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
};

}  // namespace Modules::Currency
