// The scene's registered virtual cameras with their designer ids, in order.
#pragma once

#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "engine/vcam/VirtualCamera.h"

namespace Modules::CameraUtils {

struct CameraIDEntry {
  int ID = 0;
  Engine::ComponentHandle<Engine::VirtualCamera> Camera;
};

class CameraBindings : public Engine::SceneComponent {
 public:
  // Content has no record lists, so the entries are two parallel lists: the i-th
  // id belongs to the i-th camera.
  std::vector<int> IDs;
  std::vector<Engine::ComponentHandle<Engine::VirtualCamera>> Cameras;

  static void Describe(Engine::FieldList<CameraBindings>& f);

  // The entries, in order; lists of unequal length are bad content, logged, and
  // the extra items are left out.
  std::vector<CameraIDEntry> Entries() const;
  void Add(int id, Engine::VirtualCamera* camera);
};

}  // namespace Modules::CameraUtils
