// The level catalogue: level addresses in play order, and beyond the list a random
// order drawn once per installation and kept in the store, so a counter always
// names the same level on this device.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::LevelSpawner {

class LevelsCollection : public Engine::SettingsAsset {
 public:
  static constexpr const char* RandomSequenceKey = "RMK_randomLevels";

  // The level addresses in play order (at least one).
  std::vector<std::string> Levels;

  // The address for counter `id`: the list in order, then the stored random order.
  std::string Get(int id) const;
  // The list in order, then a fresh random pick on every call.
  std::string GetWithRandomOverFill(int id) const;
  std::string GetRandom() const;

  // A new stored form: twelve numbers from 1234 (included) to 9876 (excluded), 48 digits.
  static std::string MakeRandomSequence();

  static void Describe(Engine::FieldList<LevelsCollection>& f);

  // Read or made once per run; the asset is shared read-only content, so the
  // cache lives beside it as mutable state.
  mutable bool randomSequenceIsSet = false;
  mutable std::vector<int> randomSequence;

 private:
  void EnsureRandomSequence() const;
};

}  // namespace Modules::LevelSpawner
