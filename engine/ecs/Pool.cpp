#include "engine/ecs/Pool.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/ecs/AddressSpace.h"

namespace Engine::Ecs {

PoolBase::PoolBase(int typeId, std::string name, size_t valueSize, int maxEntities, bool recyclesTrivially)
    : _valueSize(valueSize),
      _maxEntities(maxEntities),
      _typeId(typeId),
      _recyclesTrivially(recyclesTrivially),
      _name(std::move(name)) {
  // Fresh pages read as zero and take no memory until a holder bit is set in them.
  _holders = static_cast<uint64_t*>(Detail::ReserveAddressSpace(HolderBytes()));
  Detail::CommitAddressSpace(_holders, HolderBytes());
  if (_valueSize != 0) _values = Detail::ReserveAddressSpace(_valueSize * static_cast<size_t>(_maxEntities));
}

PoolBase::~PoolBase() {
  if (_values != nullptr) Detail::ReleaseAddressSpace(_values, _valueSize * static_cast<size_t>(_maxEntities));
  Detail::ReleaseAddressSpace(_holders, HolderBytes());
}

size_t PoolBase::HolderBytes() const { return (static_cast<size_t>(_maxEntities) + 63) / 64 * sizeof(uint64_t); }

void PoolBase::Commit(int entity) {
  RM_ASSERT(entity < _maxEntities, "entity " + std::to_string(entity) + " is past the world's storage for " + _name);
  // Doubling keeps the commits few; untouched pages cost no memory anyway.
  int committed = std::min(_maxEntities, std::max({entity + 1, 2 * _committed, 1024}));
  if (_values != nullptr) {
    // Commit the new part only; the page it starts in may already be committed, which is harmless.
    size_t page = Detail::SystemPageSize();
    size_t from = static_cast<size_t>(_committed) * _valueSize / page * page;
    size_t to = static_cast<size_t>(committed) * _valueSize;
    Detail::CommitAddressSpace(static_cast<std::byte*>(_values) + from, to - from);
  }
  _committed = committed;
}

}  // namespace Engine::Ecs
