// Entity-side camera data: one entity per registered virtual camera, and the
// request that switches to one of them.
#pragma once

#include "engine/scene/Handles.h"
#include "engine/vcam/VirtualCamera.h"

namespace Modules::CameraUtils {

// A scene virtual camera with its designer id.
struct VirtualCamera {
  int id = 0;
  Engine::ComponentHandle<Engine::VirtualCamera> Camera;
};

// Enables the camera(s) with CameraId, disables all others, and points the chosen
// one's look-at and follow targets at `target` (or clears them). Removed once applied.
struct SwitchCameraTag {
  bool LookAt = false;
  bool Follow = false;
  Engine::ObjectHandle target;
  int CameraId = 0;
};

}  // namespace Modules::CameraUtils
