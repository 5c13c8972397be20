#include "engine/ecs/Pool.h"

#include <utility>

namespace Engine::Ecs {

PoolBase::PoolBase(int typeId, std::string name, size_t elementSize, size_t alignment, int pageShift,
                   int entityCapacity, int slotCapacity)
    : _elementSize(elementSize),
      _alignment(alignment),
      _pageShift(pageShift),
      _pageMask((1 << pageShift) - 1),
      _typeId(typeId),
      _name(std::move(name)) {
  _sparse.reserve(static_cast<size_t>(std::max(0, entityCapacity)));
  _owners.reserve(static_cast<size_t>(std::max(0, slotCapacity)));
}

PoolBase::~PoolBase() {
  for (std::byte* page : _pages) ::operator delete(page, std::align_val_t(_alignment));
}

void PoolBase::GrowSparse(size_t index) { _sparse.resize(std::max(index + 1, _sparse.size() * 2), -1); }

void PoolBase::AddPage() {
  size_t bytes = _elementSize << _pageShift;
  _pages.push_back(static_cast<std::byte*>(::operator new(bytes, std::align_val_t(_alignment))));
}

}  // namespace Engine::Ecs
