/*
 * Rewrites the label of every view that still exists whenever a signal or UI update is present,
 * since the signal does not tell which wallet changed.
 */
#include "game/currency/WalletUISystem.h"

#include <string>

namespace Modules::Currency {

void WalletUISystem::Run() {
  if (_signal->IsEmpty() && _uiUpdate->IsEmpty()) return;
  for (int i : _view->Iterate()) {
    WalletUI* view = _view->Get1(i).View.Get();
    if (view == nullptr) continue;
    Engine::Ui::Label* text = view->Text.Get();
    if (text == nullptr) continue;
    text->SetText(std::to_string(_wallets->Get(view->Wallet).Amount()) + " <sprite=0>");
  }
}

}  // namespace Modules::Currency
