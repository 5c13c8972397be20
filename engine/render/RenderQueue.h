// One frame's meshes to draw, sorted into instanced batches: opaque items that
// share a mesh, texture, smoothness and shadow-receiving flag become one draw
// (their colours travel per instance); shadow casters share a draw per mesh;
// see-through items are drawn far to near, neighbours with the same look merged.
// Plain bookkeeping: no GL here.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/GpuMesh.h"

namespace Engine {

struct DrawItem {
  const GpuMesh* Mesh = nullptr;
  unsigned Texture = 0;
  float Smoothness = 0.0f;
  bool ReceiveShadows = true;
  bool Transparent = false;
  bool InView = true;           // drawn in the main pass
  bool CastsShadow = false;     // drawn into the shadow map
  float CameraDistance = 0.0f;  // for ordering see-through items
  InstanceData Instance;
};

struct DrawBatch {
  const GpuMesh* Mesh = nullptr;
  unsigned Texture = 0;
  float Smoothness = 0.0f;
  bool ReceiveShadows = true;
  size_t FirstInstance = 0;  // into Instances()
  int Count = 0;
};

class RenderQueue {
 public:
  void Clear();
  void Add(const DrawItem& item) { _items.push_back(item); }
  size_t ItemCount() const { return _items.size(); }

  // Sorts the items into the three lists of batches and their instance data.
  void Build();
  const std::vector<InstanceData>& Instances() const { return _instances; }
  const std::vector<DrawBatch>& Opaque() const { return _opaque; }
  const std::vector<DrawBatch>& Shadow() const { return _shadow; }
  const std::vector<DrawBatch>& Transparent() const { return _transparent; }

 private:
  std::vector<DrawItem> _items;
  std::vector<const DrawItem*> _order;
  std::vector<InstanceData> _instances;
  std::vector<DrawBatch> _opaque;
  std::vector<DrawBatch> _shadow;
  std::vector<DrawBatch> _transparent;
};

}  // namespace Engine
