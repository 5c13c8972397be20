#include "game/game_flow/OnRestartRoundEnter.h"

namespace Modules::Rungmark::EventHandlers {

void OnRestartRoundEnter::Run() {
  if (_signal->IsEmpty()) return;
  EventGroup::StateFactory::CreateState<EventGroup::NextLevelState>(*_world);
  // This handler runs after the state cleanup, so it removes the restart states
  // itself: only the new NextLevelState is left at the end of the frame.
  for (int i : _signal->Iterate()) _signal->GetEntity(i).Destroy();
}

}  // namespace Modules::Rungmark::EventHandlers
