// A camera rig as the game scene writes it: bindings, provider and two virtual
// cameras read from content, then switched by the world.
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/vcam/VcamTypes.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/cameras/CameraComponents.h"
#include "game/cameras/CameraTypes.h"
#include "game/cameras/CameraUtilsProvider.h"
#include "tests/support/TempDir.h"

// Takes a rig all the way from JSON text to switched cameras, so it covers the type registration,
// the references between components and the system group together.
TEST(CameraContentTest, RigFromContentRegistersBothCamerasAndSwitches) {
  Engine::RegisterVcamTypes();
  Modules::RegisterCameraTypes();
  // Registering the camera types a second time must do no harm, hence the repeated call.
  Modules::RegisterCameraTypes();
  Tests::TempDir dir;
  // IDs and Cameras pair up by position: 0 is the play camera, 1 the end camera. The references
  // name object ids that appear further down in the same text, so they can only be resolved once
  // the whole prefab is known.
  dir.Write("prefabs/rig.json", R"({
    "name": "CameraRig",
    "components": [{"type": "CameraBindings", "IDs": [0, 1], "Cameras": ["#play/VirtualCamera", "#end/VirtualCamera"]},
                   {"type": "CameraUtilsProvider", "_cameraBindings": "#rig/CameraBindings"}],
    "id": "rig",
    "children": [{"id": "play", "name": "PlayCamera", "components": [{"type": "VirtualCamera", "Priority": 10}]},
                 {"id": "end", "name": "EndCamera", "active": true,
                  "components": [{"type": "VirtualCamera", "enabled": false, "Priority": 20}]}]
  })");
  const Engine::ContentRoot content(dir.Path());
  Engine::ContentErrors errors;
  auto prefab = Engine::ReadPrefabFile(content, "prefabs/rig.json", errors);
  // On failure the first content error is printed, which says more than a null pointer would.
  ASSERT_NE(prefab, nullptr) << (errors.empty() ? "" : errors.front().Message);

  // Declared before the manager, which is built on it, so it is also destroyed after it.
  Engine::GameClock clock;
  Engine::SceneManager manager{clock};
  Engine::SceneObject& rig = prefab->Instantiate(manager.GetScene());
  auto* provider = rig.GetComponent<Modules::CameraUtils::CameraUtilsProvider>();
  ASSERT_NE(provider, nullptr);
  // The component is looked up although the content writes it as disabled; the switch below has to
  // be able to turn it on.
  auto* end = rig.Find("EndCamera")->GetComponent<Engine::VirtualCamera>();
  auto* play = rig.Find("PlayCamera")->GetComponent<Engine::VirtualCamera>();

  Engine::Ecs::World ecs;
  Engine::Ecs::SystemGroup root{ecs, "Root"};
  root.Add(provider->GetSystems(ecs, root, root));
  root.Init();
  // The entities come from Init, one for each binding, before any frame has run.
  EXPECT_EQ((ecs.GetFilter<Engine::Ecs::Inc<Modules::CameraUtils::VirtualCamera>>().Count()), 2);

  // Id 1 is the end camera. After one run the two cameras must have changed places: the one the
  // content disabled is on, the other off.
  ecs.NewEntity().Get<Modules::CameraUtils::SwitchCameraTag>().CameraId = 1;
  root.Run();
  EXPECT_TRUE(end->Enabled());
  EXPECT_FALSE(play->Enabled());
}
