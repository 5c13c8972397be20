// Reserved address space for storage that must never move: a range is reserved
// without memory behind it and committed from its start as it fills. Memory
// appears page by page only as it is first touched.
#pragma once

#include <cstddef>

namespace Engine::Ecs::Detail {

// The entities a world holds at most unless configured otherwise: a million on
// the desktop, where reserving costs address space only; fewer in the browser,
// whose whole memory is 4 GB of address space.
#ifdef __EMSCRIPTEN__
inline constexpr int DefaultMaxEntities = 1 << 16;
#else
inline constexpr int DefaultMaxEntities = 1 << 20;
#endif

// The size that Reserve and Commit round to.
size_t SystemPageSize();
// Fails loudly (RM_ASSERT) when the system refuses the reservation.
void* ReserveAddressSpace(size_t bytes);
// Makes [base, base + bytes) usable; `bytes` is rounded up to whole pages.
void CommitAddressSpace(void* base, size_t bytes);
void ReleaseAddressSpace(void* base, size_t bytes);

}  // namespace Engine::Ecs::Detail
