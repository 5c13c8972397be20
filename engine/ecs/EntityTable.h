// Per-id records of a world's entities: generation and liveness, and the
// component types held in the order they were added (for Destroy, the
// last-component rule and debugging). Type lists are fixed-stride rows of one
// flat array, widened for everyone on the rare occasion that an entity's type
// count outgrows them. (Whether an entity holds a type is the pool's to say.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Ecs {

class EntityTable {
 public:
  // Room for `reserve` ids, at most `maxEntities`.
  EntityTable(int reserve, int maxEntities);

  // The last freed id first, else a new one.
  int32_t Create() {
    int32_t id;
    if (!_freeIds.empty()) {
      id = _freeIds.back();
      _freeIds.pop_back();
      _state[static_cast<size_t>(id)] |= AliveBit;
    } else {
      id = AddRow();
    }
    ++_alive;
    return id;
  }
  // Forgets every type the entity held and makes its handles stale.
  void Free(int32_t id) {
    auto index = static_cast<size_t>(id);
    _lists[index << _listShift] = 0;
    _state[index] = (_state[index] + 1) & GenMask;  // next generation, wrapping; not alive
    _freeIds.push_back(id);
    --_alive;
  }
  void Clear();

  bool IsAlive(int32_t id, uint16_t gen) const {
    auto index = static_cast<size_t>(id);  // a negative id becomes huge and fails the bound
    return index < _state.size() && _state[index] == (AliveBit | gen);
  }
  uint16_t Gen(int32_t id) const { return static_cast<uint16_t>(_state[static_cast<size_t>(id)]); }
  int AliveCount() const { return _alive; }
  int MaxEntities() const { return _maxEntities; }
  // One past the highest id ever handed out.
  int IdEnd() const { return static_cast<int>(_state.size()); }

  // Type ids in the order they were added.
  std::span<const uint16_t> Types(int32_t id) const {
    const uint16_t* row = _lists.data() + (static_cast<size_t>(id) << _listShift);
    return {row + 1, row[0]};
  }
  int TypeCount(int32_t id) const { return _lists[static_cast<size_t>(id) << _listShift]; }
  void AddType(int32_t id, uint16_t type) {
    uint16_t* row = _lists.data() + (static_cast<size_t>(id) << _listShift);
    if (row[0] + size_t{1} >= (size_t{1} << _listShift)) [[unlikely]]
      row = WidenLists(id);
    row[1 + row[0]++] = type;
  }
  void RemoveType(int32_t id, uint16_t type) {
    uint16_t* row = _lists.data() + (static_cast<size_t>(id) << _listShift);
    // Most often the type removed is the one added last.
    if (row[row[0]] == type) {
      --row[0];
    } else {
      RemoveEarlierType(row, type);
    }
  }

 private:
  static constexpr uint32_t AliveBit = 1u << 16;
  static constexpr uint32_t GenMask = 0xFFFFu;

  int32_t AddRow();
  uint16_t* WidenLists(int32_t id);
  static void RemoveEarlierType(uint16_t* row, uint16_t type);

  std::vector<uint32_t> _state;   // id -> generation | AliveBit; generations start at 1
  std::vector<uint16_t> _lists;   // id -> [count, types...], 2^_listShift entries
  std::vector<int32_t> _freeIds;  // last freed is reused first
  int _maxEntities;
  int _listShift = 3;
  int _alive = 0;
};

}  // namespace Engine::Ecs
