// Puts the camera module's systems into the frame loop, over the scene's bindings.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/cameras/CameraBindings.h"
#include "game/frame/ISystemsProvider.h"

namespace Modules::CameraUtils {

class CameraUtilsProvider : public Engine::SceneComponent, public Modules::Root::ECS::ISystemsProvider {
 public:
  Engine::ComponentHandle<CameraBindings> _cameraBindings;

  static void Describe(Engine::FieldList<CameraUtilsProvider>& f) {
    f.Field("_cameraBindings", &CameraUtilsProvider::_cameraBindings);
  }

  // "CameraUtils": CamerasInitSystem, then CameraSwitchSystem. Without bindings
  // the group registers no camera (logged).
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::CameraUtils
