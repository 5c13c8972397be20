/*
 * Turns a frame's draw items into batches that share a mesh and, outside the shadow list, a look.
 * Build goes over the items three times, for opaque, shadow and transparent, and each time
 * filters, sorts and merges neighbours. All three append to one instance array, in which a batch
 * records its start and count.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace Engine {
namespace {

// Pointers as numbers, which order totally.
uintptr_t MeshKey(const DrawItem& d) { return reinterpret_cast<uintptr_t>(d.Mesh); }
// Must cover the same fields as SameLook, or equal looks would not end up adjacent and would split
// into more batches.
auto LookKey(const DrawItem& d) { return std::make_tuple(MeshKey(d), d.Texture, d.Smoothness, d.ReceiveShadows); }

bool SameLook(const DrawBatch& b, const DrawItem& d) {
  return b.Mesh == d.Mesh && b.Texture == d.Texture && b.Smoothness == d.Smoothness &&
         b.ReceiveShadows == d.ReceiveShadows;
}

}  // namespace

void RenderQueue::Clear() {
  _items.clear();
  _instances.clear();
  _opaque.clear();
  _shadow.clear();
  _transparent.clear();
}

void RenderQueue::Build() {
  _instances.clear();
  _opaque.clear();
  _shadow.clear();
  _transparent.clear();
  // An item lands in at most two lists: shadow, plus either opaque or transparent.
  _instances.reserve(_items.size() * 2);

  // Appends the selected items in order, starting a new batch whenever `same`
  // says the next item cannot join the current one.
  auto emit = [&](std::vector<DrawBatch>& out, auto&& same) {
    for (const DrawItem* d : _order) {
      if (out.empty() || !same(out.back(), *d)) {
        out.push_back({d->Mesh, d->Texture, d->Smoothness, d->ReceiveShadows, _instances.size(), 0});
      }
      _instances.push_back(d->Instance);
      ++out.back().Count;
    }
  };

  _order.clear();
  for (const DrawItem& d : _items) {
    if (d.InView && !d.Transparent) _order.push_back(&d);
  }
  std::stable_sort(_order.begin(), _order.end(),
                   [](const DrawItem* a, const DrawItem* b) { return LookKey(*a) < LookKey(*b); });
  emit(_opaque, SameLook);

  _order.clear();
  for (const DrawItem& d : _items) {
    // InView is not asked here, since an object outside the view can still cast a shadow into it.
    if (d.CastsShadow) _order.push_back(&d);
  }
  std::stable_sort(_order.begin(), _order.end(),
                   [](const DrawItem* a, const DrawItem* b) { return MeshKey(*a) < MeshKey(*b); });
  emit(_shadow, [](const DrawBatch& b, const DrawItem& d) { return b.Mesh == d.Mesh; });

  _order.clear();
  for (const DrawItem& d : _items) {
    if (d.InView && d.Transparent) _order.push_back(&d);
  }
  // Distance alone decides the order, so looks merge only between neighbours: A, B, A from far to
  // near gives three batches.
  std::stable_sort(_order.begin(), _order.end(),
                   [](const DrawItem* a, const DrawItem* b) { return a->CameraDistance > b->CameraDistance; });
  emit(_transparent, SameLook);
}

}  // namespace Engine
