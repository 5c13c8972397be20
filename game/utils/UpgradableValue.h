// A number per upgrade level: a designer table, and a growth rate per level
// beyond its end.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::Upgradables::Data {

class UpgradableValue : public Engine::SettingsAsset {
 public:
  static void Describe(Engine::FieldList<UpgradableValue>& f);

  // The table's entry for `level`, or the last entry grown by the rate once per
  // level past the end.
  float Value(int level) const;

  void AddValue(float value);
  void DeleteValue(int index);
  // Rebuilds the table from the text field; false (with an error logged) when a
  // piece is not a number, leaving the pieces before it filled and zeros after.
  bool ValuesFromString();

  const std::vector<float>& Values() const { return _values; }
  void SetValues(std::vector<float> values) { _values = std::move(values); }
  float ValueIncreaseRate() const { return _valueIncreaseRate; }
  void SetValueIncreaseRate(float rate) { _valueIncreaseRate = rate; }

  std::string _valuesRange;

 private:
  std::vector<float> _values{0.0f};
  float _valueIncreaseRate = 1.0f;
};

}  // namespace Modules::Upgradables::Data
