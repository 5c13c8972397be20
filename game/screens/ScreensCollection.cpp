/*
 * Finds a screen template by scanning layers, then that layer's entries, skipping references that
 * resolve to nothing.
 */
#include "game/screens/ScreensCollection.h"

namespace UICoreECS {

const Engine::Prefab* ScreensCollection::GetScreen(int id, int layer) const {
  for (const auto& l : Layers) {
    if (l.Get() == nullptr || l->LayerID != layer) continue;
    for (const auto& entry : l->Screens) {
      if (entry.Get() != nullptr && entry->ID == id) return entry->Screen.Get();
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace UICoreECS
