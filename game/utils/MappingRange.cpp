/*
 * Stores ranges as parallel columns but works on them as records. Edits go through GetEntries and
 * SetEntries, which rewrites all five columns together in ascending Min order, so they stay the
 * same length. A lookup picks one entry by its Min, and that entry then clamps and maps the value.
 */
#include "game/utils/MappingRange.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Modules::Utils::Data {

// Max must be above Min, since equal bounds divide by zero. The output may fall: with 10 to 20
// mapped onto 100 to 50, an input of 14 gives 80 and 25 is clamped to give 50.
float MappingRangeEntry::GetRangedValue(float value) const {
  const float c = std::min(std::max(Min, value), Max);
  return MinValue + (c - Min) * ((MaxValue - MinValue) / (Max - Min));
}

void MappingRange::Describe(Engine::FieldList<MappingRange>& f) {
  f.Field("_entryIds", &MappingRange::_entryIds);
  f.Field("_entryMins", &MappingRange::_entryMins);
  f.Field("_entryMaxs", &MappingRange::_entryMaxs);
  f.Field("_entryMinValues", &MappingRange::_entryMinValues);
  f.Field("_entryMaxValues", &MappingRange::_entryMaxValues);
}

std::vector<MappingRangeEntry> MappingRange::GetEntries() const {
  // Columns of unequal length are bad content: the extra values have no entry.
  const size_t count = std::min({_entryMins.size(), _entryMaxs.size(), _entryMinValues.size(), _entryMaxValues.size()});
  std::vector<MappingRangeEntry> entries(count);
  for (size_t i = 0; i < count; ++i) {
    // A missing label does not drop the entry; it just leaves Id empty.
    entries[i].Id = i < _entryIds.size() ? _entryIds[i] : std::string();
    entries[i].Min = _entryMins[i];
    entries[i].Max = _entryMaxs[i];
    entries[i].MinValue = _entryMinValues[i];
    entries[i].MaxValue = _entryMaxValues[i];
  }
  return entries;
}

void MappingRange::SetEntries(std::vector<MappingRangeEntry> entries) {
  // Stability matters for equal Mins: the entry added later stays later, and GetRange prefers it.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const MappingRangeEntry& a, const MappingRangeEntry& b) { return a.Min < b.Min; });
  _entryIds.clear();
  _entryMins.clear();
  _entryMaxs.clear();
  _entryMinValues.clear();
  _entryMaxValues.clear();
  for (const MappingRangeEntry& e : entries) {
    _entryIds.push_back(e.Id);
    _entryMins.push_back(e.Min);
    _entryMaxs.push_back(e.Max);
    _entryMinValues.push_back(e.MinValue);
    _entryMaxValues.push_back(e.MaxValue);
  }
}

void MappingRange::AddEntry(const MappingRangeEntry& entry) {
  std::vector<MappingRangeEntry> entries = GetEntries();
  entries.push_back(entry);
  SetEntries(std::move(entries));
}

void MappingRange::DeleteEntry(int index) {
  std::vector<MappingRangeEntry> entries = GetEntries();
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
    Engine::Log::Error("MappingRange: no entry " + std::to_string(index) + " to delete");
    return;
  }
  entries.erase(entries.begin() + index);
  SetEntries(std::move(entries));
}

// With Mins 0, 10 and 20, a value of 10 still picks the first entry, 10.5 picks the second and -5
// falls back to the first.
MappingRangeEntry MappingRange::GetRange(float value) const {
  const std::vector<MappingRangeEntry> entries = GetEntries();
  if (entries.empty()) {
    Engine::Log::Error("MappingRange: no entries");
    return {};
  }
  const MappingRangeEntry* answer = &entries.front();
  // Scans to the end without stopping early, because loaded columns are not sorted here and the
  // last match in stored order must win.
  for (const MappingRangeEntry& e : entries) {
    if (e.Min < value) answer = &e;
  }
  return *answer;
}

}  // namespace Modules::Utils::Data
