/*
 * Backs reserved storage with private anonymous mappings. A range starts out inaccessible,
 * mprotect opens it for reading and writing from the given base, and munmap gives it back. Each
 * step rounds its byte count the same way, so releasing with the size that was reserved covers the
 * whole mapping.
 */
#include "engine/ecs/AddressSpace.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Assert.h"

namespace Engine::Ecs::Detail {

namespace {
// With 4096-byte pages, 5000 becomes 8192, while 4096 and 0 stay as they are.
size_t RoundUp(size_t bytes) {
  size_t page = SystemPageSize();
  return (bytes + page - 1) / page * page;
}
}  // namespace

size_t SystemPageSize() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

void* ReserveAddressSpace(size_t bytes) {
  // No access and no swap reserved: the range costs address space only.
  void* base = mmap(nullptr, RoundUp(bytes), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  RM_ASSERT(base != MAP_FAILED, "cannot reserve " + std::to_string(bytes) + " bytes of address space: " +
                                    std::strerror(errno) + " (lower WorldConfig.MaxEntities)");
  return base;
}

void CommitAddressSpace(void* base, size_t bytes) {
  int result = mprotect(base, RoundUp(bytes), PROT_READ | PROT_WRITE);
  RM_ASSERT(result == 0, "cannot commit " + std::to_string(bytes) + " bytes: " + std::strerror(errno));
}

void ReleaseAddressSpace(void* base, size_t bytes) { munmap(base, RoundUp(bytes)); }

}  // namespace Engine::Ecs::Detail
