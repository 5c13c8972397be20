/*
 * Grows, widens and clears the entity records, and removes a type that is not the last in its
 * list. State and type lists grow in step, one state and one row per id, so the id indexes both. A
 * row starts with its count, so a stride of 8 holds 7 types and the eighth makes the table widen.
 */
#include "engine/ecs/EntityTable.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"

namespace Engine::Ecs {

EntityTable::EntityTable(int reserve, int maxEntities) : _maxEntities(std::max(1, maxEntities)) {
  auto count = static_cast<size_t>(std::max(0, reserve));
  _state.reserve(count);
  _lists.reserve(count << _listShift);
}

void EntityTable::Clear() {
  _state.clear();
  _lists.clear();
  _freeIds.clear();
  _alive = 0;
}

int32_t EntityTable::AddRow() {
  auto id = static_cast<int32_t>(_state.size());
  RM_ASSERT(id < _maxEntities,
            "more than " + std::to_string(_maxEntities) + " entities: raise WorldConfig.MaxEntities");
  _state.push_back(AliveBit | 1u);
  _lists.resize(_lists.size() + (size_t{1} << _listShift), 0);
  return id;
}

uint16_t* EntityTable::WidenLists(int32_t id) {
  RM_ASSERT(_listShift < 16, "too many components on one entity");
  size_t oldLength = size_t{1} << _listShift;
  size_t length = oldLength * 2;
  std::vector<uint16_t> wider;
  // Keeps room for as many rows as before, so the space reserved at construction survives the
  // doubling.
  wider.reserve(_lists.capacity() / oldLength * length);
  wider.resize(_state.size() * length, 0);
  for (size_t row = 0; row < _state.size(); ++row) {
    std::copy_n(_lists.begin() + static_cast<ptrdiff_t>(row * oldLength), oldLength,
                wider.begin() + static_cast<ptrdiff_t>(row * length));
  }
  _lists = std::move(wider);
  ++_listShift;
  // The old array is gone, so the caller must go on with this pointer.
  return _lists.data() + (static_cast<size_t>(id) << _listShift);
}

void EntityTable::RemoveEarlierType(uint16_t* row, uint16_t type) {
  uint16_t* begin = row + 1;
  uint16_t* end = begin + row[0];
  uint16_t* found = std::find(begin, end, type);
  RM_ASSERT(found != end, "entity does not list the component it loses");
  // Shifts instead of swapping to keep the order of adding: [3, 5, 7, 9] losing 5 becomes [2, 7,
  // 9].
  std::copy(found + 1, end, found);
  --row[0];
}

}  // namespace Engine::Ecs
