/*
 * Looks up upgrade numbers and vectors by level, extends a table past its end by repeated
 * multiplication, and lets the table be edited by entry or refilled from text. Both types share
 * one level check and one erase helper, which log a problem and leave the table as it was. The
 * scalar parse fills its table in place, while the vector parse builds a new one aside and moves
 * it in only on success.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/utils/NumberText.h"
#include "game/utils/UpgradableValue.h"
#include "game/utils/UpgradableVector.h"

namespace Modules::Upgradables::Data {

namespace {

// Tables are content: a bad index or an empty table is logged, never a crash.
bool CheckLevel(int level, size_t count, const char* type) {
  // Tested first because Value would otherwise call back() on an empty table. There is no upper
  // limit, since a level past the end is valid and grows.
  if (count == 0) {
    Engine::Log::Error(std::string(type) + ": the table is empty");
    return false;
  }
  if (level < 0) {
    Engine::Log::Error(std::string(type) + ": level " + std::to_string(level) + " is below 0");
    return false;
  }
  return true;
}

template <class T>
void EraseAt(std::vector<T>& values, int index, const char* type) {
  // Erasing at or past the end is undefined, so the index is checked before an iterator is made
  // from it.
  if (index < 0 || static_cast<size_t>(index) >= values.size()) {
    Engine::Log::Error(std::string(type) + ": no entry " + std::to_string(index) + " to delete");
    return;
  }
  std::vector<T> copy = values;
  copy.erase(copy.begin() + index);
  values = std::move(copy);
}

}  // namespace

void UpgradableValue::Describe(Engine::FieldList<UpgradableValue>& f) {
  f.Field("_values", &UpgradableValue::_values);
  f.Field("_valueIncreaseRate", &UpgradableValue::_valueIncreaseRate);
  f.Field("_valuesRange", &UpgradableValue::_valuesRange);
}

float UpgradableValue::Value(int level) const {
  const size_t n = _values.size();
  if (!CheckLevel(level, n, "UpgradableValue")) return 0.0f;
  if (static_cast<size_t>(level) < n) return _values[static_cast<size_t>(level)];
  // Levels count from 0, so the first one past the table already grows once: with 3 entries ending
  // in 10 and a rate of 2, level 3 gives 20 and level 4 gives 40.
  const float k = static_cast<float>(level - static_cast<int>(n) + 1);
  return _values.back() * std::pow(_valueIncreaseRate, k);
}

void UpgradableValue::AddValue(float value) {
  std::vector<float> copy = _values;
  copy.push_back(value);
  _values = std::move(copy);
}

void UpgradableValue::DeleteValue(int index) { EraseAt(_values, index, "UpgradableValue"); }

bool UpgradableValue::ValuesFromString() {
  const std::vector<std::string> pieces = Utils::Data::SplitAtWhiteSpace(_valuesRange);
  // The old entries are gone before the first piece is parsed, so a failure cannot bring them
  // back.
  _values.assign(pieces.size(), 0.0f);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::optional<float> value = Utils::Data::ParseNumber(pieces[i]);
    if (!value) {
      Engine::Log::Error("UpgradableValue: \"" + pieces[i] + "\" is not a number (in \"" + _valuesRange + "\")");
      return false;
    }
    _values[i] = *value;
  }
  return true;
}

void UpgradableVector::Describe(Engine::FieldList<UpgradableVector>& f) {
  f.Field("_values", &UpgradableVector::_values);
  f.Field("_valueIncreaseRate", &UpgradableVector::_valueIncreaseRate);
  f.Field("_YValuesRange", &UpgradableVector::_YValuesRange);
  f.Field("_ZValuesRange", &UpgradableVector::_ZValuesRange);
}

Engine::Vec3 UpgradableVector::Value(int level) const {
  const size_t n = _values.size();
  if (!CheckLevel(level, n, "UpgradableVector")) return Engine::Vec3(0.0f);
  if (static_cast<size_t>(level) < n) return _values[static_cast<size_t>(level)];
  const float k = static_cast<float>(level - static_cast<int>(n) + 1);
  // Each component grows by its own rate: (0, 10, 4) with rate (1, 2, 0.5), two levels past the
  // end, gives (0, 40, 1).
  return _values.back() * VectorPow(_valueIncreaseRate, k);
}

void UpgradableVector::AddValue(Engine::Vec3 value) {
  std::vector<Engine::Vec3> copy = _values;
  copy.push_back(value);
  _values = std::move(copy);
}

void UpgradableVector::DeleteValue(int index) { EraseAt(_values, index, "UpgradableVector"); }

bool UpgradableVector::ValuesFromString() {
  bool ok = true;
  const std::vector<float> ys = FloatsFromString(_YValuesRange, ok);
  if (!ok) return false;
  const std::vector<float> zs = FloatsFromString(_ZValuesRange, ok);
  if (!ok) return false;
  // The longer list sets the number of levels: Y of 1 2 3 with Z of 5 gives (0, 1, 5), (0, 2, 5),
  // (0, 3, 5).
  const size_t count = std::max(ys.size(), zs.size());
  std::vector<Engine::Vec3> values(count);
  for (size_t i = 0; i < count; ++i) {
    values[i] = Engine::Vec3(0.0f, ys[std::min(i, ys.size() - 1)], zs[std::min(i, zs.size() - 1)]);
  }
  _values = std::move(values);
  return true;
}

std::vector<float> UpgradableVector::FloatsFromString(const std::string& input, bool& ok) {
  std::optional<std::vector<float>> values = Utils::Data::ParseNumbers(input, "UpgradableVector");
  // Written on every call, so a caller has to test it before the next parse overwrites it.
  ok = values.has_value();
  return ok ? std::move(*values) : std::vector<float>{};
}

Engine::Vec3 UpgradableVector::VectorPow(Engine::Vec3 vector, float degree) {
  // Value passes a whole-number degree, so a negative component still works: -2 to the power 3 is
  // -8, where a fractional degree would give NaN.
  return {std::pow(vector.x, degree), std::pow(vector.y, degree), std::pow(vector.z, degree)};
}

Engine::Vec3 UpgradableVector::OneByOneMultiplication(Engine::Vec3 a, Engine::Vec3 b) { return a * b; }

}  // namespace Modules::Upgradables::Data
