// Maps an input number to an output piecewise-linearly through designer ranges,
// kept in ascending order of their start.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::Utils::Data {

struct MappingRangeEntry {
  std::string Id;  // a designer label only
  float Min = 0.0f;
  float Max = 1.0f;  // greater than Min
  float MinValue = 0.0f;
  float MaxValue = 1.0f;

  // The input clamped to [Min, Max], mapped linearly onto [MinValue, MaxValue].
  float GetRangedValue(float value) const;
};

class MappingRange : public Engine::SettingsAsset {
 public:
  // Content has no record lists, so the entries are stored as parallel columns
  // (entry i is the i-th value of each); GetEntries() gives them as records.
  static void Describe(Engine::FieldList<MappingRange>& f);

  // Append, then stable-sort by Min.
  void AddEntry(const MappingRangeEntry& entry);
  // Remove, then stable-sort by Min.
  void DeleteEntry(int index);
  std::vector<MappingRangeEntry> GetEntries() const;
  // The last entry (in stored order) whose Min is strictly below `value`, or the
  // first entry when none is.
  MappingRangeEntry GetRange(float value) const;
  float GetRangedValue(float value) const { return GetRange(value).GetRangedValue(value); }

 private:
  void SetEntries(std::vector<MappingRangeEntry> entries);

  std::vector<std::string> _entryIds;
  std::vector<float> _entryMins;
  std::vector<float> _entryMaxs;
  std::vector<float> _entryMinValues;
  std::vector<float> _entryMaxValues;
};

}  // namespace Modules::Utils::Data
