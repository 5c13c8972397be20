// The pool of display names that the race HUD draws rivals' names from.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

class NamesList : public Engine::SettingsAsset {
 public:
  static void Describe(Engine::FieldList<NamesList>& f);

  // A uniform draw from the pool; draws are independent, so names can repeat.
  // The pool must not be empty (content rule); an empty one gives "".
  std::string GetRandomName() const;

  // For tests and tools that build a list in code.
  void SetNames(std::vector<std::string> names) { _regularNames = std::move(names); }
  const std::vector<std::string>& Names() const { return _regularNames; }

 private:
  std::vector<std::string> _regularNames;
};
