/*
 * Turns the parallel id and camera lists of the scene's bindings into one entity per pair, then
 * applies switch requests to those entities. The pairs are copied while the system group is built,
 * so a pair added to the bindings afterwards gets no entity. The init system has to run before a
 * request can reach a camera, because the switch system looks only at the entities made there.
 */
#include "game/cameras/CameraSystems.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/cameras/CameraUtilsProvider.h"

namespace Modules::CameraUtils {

void CameraBindings::Describe(Engine::FieldList<CameraBindings>& f) {
  f.Field("IDs", &CameraBindings::IDs);
  f.Field("Cameras", &CameraBindings::Cameras);
}

std::vector<CameraIDEntry> CameraBindings::Entries() const {
  if (IDs.size() != Cameras.size()) {
    Engine::Log::Error("<color=orange>CameraBindings:</color> " + std::to_string(IDs.size()) + " ids for " +
                       std::to_string(Cameras.size()) + " cameras; the extra ones are left out");
  }
  // The shorter list decides: 3 ids with 2 cameras give 2 entries, and the third id is dropped
  // after the error above.
  const size_t count = std::min(IDs.size(), Cameras.size());
  std::vector<CameraIDEntry> entries(count);
  for (size_t i = 0; i < count; ++i) entries[i] = {IDs[i], Cameras[i]};
  return entries;
}

void CameraBindings::Add(int id, Engine::VirtualCamera* camera) {
  IDs.push_back(id);
  Cameras.emplace_back(camera);
}

std::unique_ptr<Engine::Ecs::SystemGroup> CameraUtilsProvider::GetSystems(Engine::Ecs::World& world,
                                                                          Engine::Ecs::SystemGroup&,
                                                                          Engine::Ecs::SystemGroup&) {
  std::vector<CameraIDEntry> cameras;
  if (const CameraBindings* bindings = _cameraBindings.Get()) {
    cameras = bindings->Entries();
  } else {
    Engine::Log::Error("<color=orange>CameraUtilsProvider:</color> no camera bindings set; no camera is registered");
  }
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "CameraUtils");
  group->Add<CamerasInitSystem>(std::move(cameras));
  group->Add<CameraSwitchSystem>();
  return group;
}

void CamerasInitSystem::Init() {
  for (const CameraIDEntry& entry : _cameras) {
    VirtualCamera& camera = _world->NewEntity().Get<VirtualCamera>();
    camera.Camera = entry.Camera;
    camera.id = entry.ID;
  }
}

// Each request walks all registered cameras, enabling those with its id and disabling the rest.
// With several requests in one frame, the last one iterated decides what stays enabled.
void CameraSwitchSystem::Run() {
  for (int r : _requests->Iterate()) {
    const SwitchCameraTag& request = _requests->Get1(r);
    for (int c : _cameras->Iterate()) {
      const VirtualCamera& entry = _cameras->Get1(c);
      Engine::VirtualCamera* camera = entry.Camera.Get();
      if (camera == nullptr) continue;  // its scene object is gone
      if (entry.id == request.CameraId) {
        camera->SetEnabled(true);
        // With a flag off an empty handle is passed, so the target of an earlier switch is
        // replaced too.
        camera->SetLookAt(request.LookAt ? request.target : Engine::ObjectHandle{});
        camera->SetFollow(request.Follow ? request.target : Engine::ObjectHandle{});
      } else {
        camera->SetEnabled(false);
      }
    }
    // Removing the tag makes a request count once, whether or not a camera matched.
    _requests->GetEntity(r).Del<SwitchCameraTag>();
  }
}

}  // namespace Modules::CameraUtils
