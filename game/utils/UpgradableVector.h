// A vector per upgrade level: a designer table, and a growth rate per
// component per level beyond its end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::Upgradables::Data {

class UpgradableVector : public Engine::SettingsAsset {
 public:
  static void Describe(Engine::FieldList<UpgradableVector>& f);

  Engine::Vec3 Value(int level) const;

  void AddValue(Engine::Vec3 value);
  void DeleteValue(int index);
  // Rebuilds the table from the Y and Z texts (X is 0; the shorter list repeats
  // its last value). On a bad piece the old table stays and false comes back.
  bool ValuesFromString();

  const std::vector<Engine::Vec3>& Values() const { return _values; }
  void SetValues(std::vector<Engine::Vec3> values) { _values = std::move(values); }
  Engine::Vec3 ValueIncreaseRate() const { return _valueIncreaseRate; }
  void SetValueIncreaseRate(Engine::Vec3 rate) { _valueIncreaseRate = rate; }

  std::string _YValuesRange;
  std::string _ZValuesRange;

 private:
  static std::vector<float> FloatsFromString(const std::string& input, bool& ok);
  static Engine::Vec3 VectorPow(Engine::Vec3 vector, float degree);
  static Engine::Vec3 OneByOneMultiplication(Engine::Vec3 a, Engine::Vec3 b);

  std::vector<Engine::Vec3> _values{Engine::Vec3(0.0f)};
  Engine::Vec3 _valueIncreaseRate{1.0f};
};

}  // namespace Modules::Upgradables::Data
