// The page's side of reserved storage. WebAssembly has one linear memory and
// no way to reserve a range without memory behind it, so a reservation is an
// ordinary aligned allocation. Browsers back that memory lazily on 64-bit
// devices: pages cost nothing until touched, and Commit touches (zeroes) only
// the part in use. The address space is 4 GB at most, hence the smaller
// entity limit of this build (AddressSpace.h).
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Assert.h"
#include "engine/ecs/AddressSpace.h"

namespace Engine::Ecs::Detail {

namespace {
size_t RoundUp(size_t bytes) {
  size_t page = SystemPageSize();
  return (bytes + page - 1) / page * page;
}
}  // namespace

size_t SystemPageSize() { return 65536; }  // a WebAssembly page

void* ReserveAddressSpace(size_t bytes) {
  void* base = std::aligned_alloc(SystemPageSize(), RoundUp(bytes));
  RM_ASSERT(base != nullptr,
            "cannot reserve " + std::to_string(bytes) + " bytes of memory (lower WorldConfig.MaxEntities)");
  return base;
}

void CommitAddressSpace(void* base, size_t bytes) {
  // Memory given back by an earlier pool holds old values; committed storage reads as zero.
  std::memset(base, 0, RoundUp(bytes));
}

void ReleaseAddressSpace(void* base, size_t) { std::free(base); }

}  // namespace Engine::Ecs::Detail
