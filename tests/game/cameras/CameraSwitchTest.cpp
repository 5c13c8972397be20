// Switching the scene's virtual cameras from the world, with real virtual
// cameras and a camera brain placing the main camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/cameras/CameraBindings.h"
#include "game/cameras/CameraComponents.h"
#include "game/cameras/CameraUtilsProvider.h"

using namespace Modules::CameraUtils;
using Engine::ObjectHandle;
using Engine::Ecs::Entity;

namespace {

// Builds a scene with a brain and one virtual camera per id, and drives them from the world. The
// members depend on declaration order: the manager needs the clock, TheScene refers into the
// manager, and both groups need the world.
struct CameraRig {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& TheScene = Manager.GetScene();
  Engine::Ecs::World Ecs;
  Engine::Ecs::SystemGroup Root{Ecs, "Root"};
  Engine::Ecs::SystemGroup EndFrame{Ecs, "EndFrame"};
  Engine::CameraBrain* Brain = nullptr;
  Engine::SceneObject* Target = nullptr;

  // Registers cameras under `ids` in order, then builds and initialises the group.
  explicit CameraRig(std::initializer_list<int> ids) {
    Brain = &TheScene.CreateObject("Main Camera").AddComponent<Engine::CameraBrain>();
    // Without a blend the brain changes over at once, so a single frame is enough to check the
    // active camera.
    Brain->BlendTime = 0.0f;
    Target = &TheScene.CreateObject("Runner");
    Engine::SceneObject& rigObject = TheScene.CreateObject("Cameras");
    auto& bindings = rigObject.AddComponent<CameraBindings>();
    int n = 0;
    for (int id : ids) {
      // Objects are named by position, not by id, so cameras that share an id can still be told
      // apart.
      auto& cam = TheScene.CreateObject("Cam" + std::to_string(n++)).AddComponent<Engine::VirtualCamera>();
      bindings.Add(id, &cam);
    }
    auto& provider = rigObject.AddComponent<CameraUtilsProvider>();
    // Must be set before the group is built and initialised, since the camera entities come from
    // these bindings.
    provider._cameraBindings = &bindings;
    Root.Add(provider.GetSystems(Ecs, EndFrame, Root));
    Root.Init();
  }
  // Takes the position in the constructor's list, not the id, and expects it to exist because the
  // lookup result is used without a check.
  Engine::VirtualCamera& Cam(int index) {
    return *TheScene.FindObject("Cam" + std::to_string(index))->GetComponent<Engine::VirtualCamera>();
  }
  // Each request gets its own entity, so two requests made before one frame stay separate and are
  // both processed.
  void Request(int id, bool lookAt, bool follow) {
    SwitchCameraTag& tag = Ecs.NewEntity().Get<SwitchCameraTag>();
    tag.CameraId = id;
    tag.LookAt = lookAt;
    tag.Follow = follow;
    tag.target = Target;
  }
  // The systems run first, so the brain picks its camera from the flags changed in this same
  // frame. The other way round it would lag one frame behind.
  void Frame() {
    Root.Run();
    Engine::CameraBrain::UpdateAll(1.0f / 60.0f);
  }
};

}  // namespace

// Ids 3 and 7 differ from the positions 0 and 1, which shows that the binding's own id is stored
// and not its index.
TEST(CameraSwitchTest, InitMakesOneEntityPerBindingInOrder) {
  CameraRig rig({3, 7});
  auto& cameras = rig.Ecs.GetFilter<Engine::Ecs::Inc<VirtualCamera>>();
  ASSERT_EQ(cameras.Count(), 2);
  EXPECT_EQ(cameras.Get1(0).id, 3);
  EXPECT_EQ(cameras.Get1(0).Camera.Get(), &rig.Cam(0));
  EXPECT_EQ(cameras.Get1(1).id, 7);
  EXPECT_EQ(cameras.Get1(1).Camera.Get(), &rig.Cam(1));
}

TEST(CameraSwitchTest, RequestEnablesTheChosenCameraAndTheBrainGoesLive) {
  CameraRig rig({0, 1});
  rig.Request(1, true, true);
  rig.Frame();
  EXPECT_FALSE(rig.Cam(0).Enabled());
  EXPECT_TRUE(rig.Cam(1).Enabled());
  EXPECT_EQ(rig.Cam(1).LookAt, ObjectHandle(rig.Target));
  EXPECT_EQ(rig.Cam(1).Follow, ObjectHandle(rig.Target));
  EXPECT_EQ(rig.Brain->ActiveCamera(), &rig.Cam(1));
  // The request is used up; its entity held nothing else.
  EXPECT_EQ(rig.Ecs.GetFilter<Engine::Ecs::Inc<SwitchCameraTag>>().Count(), 0);

  rig.Request(0, false, true);  // look-at cleared, follow set
  // Gives the camera a look-at target first; otherwise the null check after the frame would pass
  // even if the switch never cleared it.
  rig.Cam(0).SetLookAt(rig.Target);
  rig.Frame();
  EXPECT_TRUE(rig.Cam(0).Enabled());
  EXPECT_FALSE(rig.Cam(1).Enabled());
  EXPECT_TRUE(rig.Cam(0).LookAt.IsNull());
  EXPECT_EQ(rig.Cam(0).Follow, ObjectHandle(rig.Target));
  EXPECT_EQ(rig.Brain->ActiveCamera(), &rig.Cam(0));
}

// Each block builds its own rig, so no enabled flag or leftover request carries over to the next
// case.
TEST(CameraSwitchTest, EdgeCasesOfIdsAndRequests) {
  {
    CameraRig rig({0, 1});
    rig.Request(9, true, true);  // no camera has it: all go dark
    rig.Frame();
    EXPECT_FALSE(rig.Cam(0).Enabled());
    EXPECT_FALSE(rig.Cam(1).Enabled());
    EXPECT_EQ(rig.Brain->ActiveCamera(), nullptr);
  }
  {
    // Id 2 belongs to positions 0 and 2, id 5 to position 1. Follow is not requested, so it must
    // stay null while look-at is set.
    CameraRig rig({2, 5, 2});  // a shared id: both get enabled and targeted
    rig.Request(2, true, false);
    rig.Frame();
    EXPECT_TRUE(rig.Cam(0).Enabled());
    EXPECT_FALSE(rig.Cam(1).Enabled());
    EXPECT_TRUE(rig.Cam(2).Enabled());
    EXPECT_EQ(rig.Cam(0).LookAt, ObjectHandle(rig.Target));
    EXPECT_EQ(rig.Cam(2).LookAt, ObjectHandle(rig.Target));
    EXPECT_TRUE(rig.Cam(2).Follow.IsNull());
  }
  {
    // Each request sets the state of both cameras, so the second undoes the first instead of
    // adding to it.
    CameraRig rig({0, 1});
    rig.Request(0, false, false);
    rig.Request(1, false, false);  // later in filter order: it decides
    rig.Frame();
    EXPECT_FALSE(rig.Cam(0).Enabled());
    EXPECT_TRUE(rig.Cam(1).Enabled());
  }
}

// An entity disappears with its last component. The extra one here shows that only the request is
// removed and the entity itself is left alone.
TEST(CameraSwitchTest, RequestOnALastingEntityKeepsTheEntity) {
  CameraRig rig({0, 1});
  struct Keep {
    int Value = 1;
  };
  Entity e = rig.Ecs.NewEntity();
  e.Get<Keep>();
  e.Get<SwitchCameraTag>().CameraId = 1;
  rig.Frame();
  EXPECT_TRUE(e.IsAlive());
  EXPECT_FALSE(e.Has<SwitchCameraTag>());
  EXPECT_TRUE(rig.Cam(1).Enabled());
}

TEST(CameraSwitchTest, MissingBindingsAreLoggedAndRegisterNothing) {
  Engine::Ecs::World ecs;
  Engine::Ecs::SystemGroup root{ecs, "Root"};
  // Created outside a scene and with its bindings left unset. The group must still be built,
  // initialised and run, leaving an error in the log and no entities.
  CameraUtilsProvider provider;
  Engine::Log::ScopedCapture log;
  auto group = provider.GetSystems(ecs, root, root);
  EXPECT_EQ(group->Name(), "CameraUtils");
  root.Add(std::move(group));
  root.Init();
  root.Run();
  EXPECT_EQ(ecs.EntityCount(), 0);
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "no camera bindings"));
}
