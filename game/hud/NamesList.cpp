#include "game/hud/NamesList.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void NamesList::Describe(Engine::FieldList<NamesList>& f) { f.Field("_regularNames", &NamesList::_regularNames); }

std::string NamesList::GetRandomName() const {
  if (_regularNames.empty()) {
    // Bad content, not a reason to stop the race: the bar just shows no name.
    Engine::Log::Warning("NamesList: the names list is empty");
    return {};
  }
  const int count = static_cast<int>(_regularNames.size());
  return _regularNames[static_cast<size_t>(Engine::Random::Range(0, count))];
}
