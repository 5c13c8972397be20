// The containers that are scene components: installing from their editor lists
// when created, the application and scene containers' chain, and the start-up
// component that loads the game scene.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/AppContainer.h"
#include "game/frame/AppStartup.h"
#include "game/frame/Installers.h"
#include "game/frame/SceneContainer.h"
#include "tests/game/frame/FrameTestSupport.h"

namespace FrameTests {
namespace {

using namespace Modules::Root::ContainerComponentModel;

struct IVibro {
  virtual ~IVibro() = default;
  int Pulses = 0;
};
struct Vibro : IVibro, IInitializable, InjectTarget {
  Inject<Engine::SceneObject> Holder{this, "Holder"};
  bool Initialized = false;
  void Init() override { Initialized = true; }
};

class VibroInstaller : public AMonoInstaller {
 public:
  std::shared_ptr<Vibro> Made;
  void Install(IContainer& container) override {
    Made = std::make_shared<Vibro>();
    container.Bind<IVibro>(Made);
    container.RegisterInitializable(Made);
  }
};

// A scene component that registers itself under its own type.
class Panel : public Engine::SceneComponent, public IComponent {
 public:
  void Register(IContainer& container) override { container.Bind(*this); }
};

class NotAComponent : public Engine::SceneComponent {};

struct ContainersInScene : ::testing::Test {
  SceneRig Rig;
  // An inactive object, so the container wakes only once its lists are set.
  Engine::SceneObject& Make(const std::string& name) { return Rig.World.CreateObject(name, nullptr, false); }
};

TEST_F(ContainersInScene, TheAppContainerInstallsWhenCreatedAndEndsTheChain) {
  Engine::SceneObject& root = Make("App");
  auto& app = root.AddComponent<AppContainer>();
  auto& installer = root.AddComponent<VibroInstaller>();
  app.AddMonoInstaller(installer);
  EXPECT_EQ(AppContainer::Instance(), nullptr);
  root.SetActive(true);

  EXPECT_EQ(AppContainer::Instance(), &app);
  EXPECT_TRUE(root.IsDontDestroyOnLoad());
  EXPECT_TRUE(app.IsInitialized());
  ASSERT_NE(installer.Made, nullptr);
  EXPECT_EQ(app.Component<IVibro>().get(), installer.Made.get());
  EXPECT_TRUE(installer.Made->Initialized);
  EXPECT_EQ(installer.Made->Holder.get(), &root);  // its own object is bound too

  // A scene container and a plain one below it find the app's service.
  Engine::SceneObject& sceneObject = Make("Scene");
  auto& scene = sceneObject.AddComponent<SceneContainer>();
  auto& panel = sceneObject.AddComponent<Panel>();
  scene.AddMonoComponent(panel);
  Engine::SceneObject& localObject = Make("Local");
  auto& local = localObject.AddComponent<MonoContainer>();
  sceneObject.SetActive(true);
  localObject.SetActive(true);
  EXPECT_EQ(SceneContainer::Instance(), &scene);
  EXPECT_EQ(local.Component<IVibro>().get(), installer.Made.get());
  EXPECT_EQ(local.Component<Panel>().get(), &panel);
  EXPECT_THROW(app.Component<Panel>(), InjectorException);

  Rig.World.Destroy(root);
  Rig.Frame();
  EXPECT_EQ(AppContainer::Instance(), nullptr);
}

TEST_F(ContainersInScene, ACustomTopContainerReplacesTheSceneContainer) {
  Engine::SceneObject& topObject = Make("Top");
  auto& top = topObject.AddComponent<MonoContainer>();
  auto& panel = topObject.AddComponent<Panel>();
  top.AddMonoComponent(panel);
  Engine::SceneObject& child = Make("Child");
  auto& below = child.AddComponent<MonoContainer>();
  below.SetCustomTopContainer(&top);
  topObject.SetActive(true);
  child.SetActive(true);
  EXPECT_EQ(below.Component<Panel>().get(), &panel);
}

TEST_F(ContainersInScene, AListedEntryThatIsNoComponentStopsTheInstallWithAnError) {
  Engine::Log::ScopedCapture log;
  Engine::SceneObject& object = Make("Broken");
  auto& container = object.AddComponent<MonoContainer>();
  auto& stray = object.AddComponent<NotAComponent>();
  auto& panel = object.AddComponent<Panel>();
  container.AddMonoComponent(stray);
  container.AddMonoComponent(panel);
  object.SetActive(true);
  EXPECT_FALSE(container.IsInstalled());
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "NotAComponent on \"Broken\" is not an IComponent"));
  std::shared_ptr<Panel> found;
  EXPECT_FALSE(container.TryGetComponent(found));  // the rest of the list was not registered
}

TEST_F(ContainersInScene, AppStartupLoadsTheGameSceneOnceAfterTheDelay) {
  Engine::SceneObject& root = Make("App");
  root.AddComponent<AppContainer>();
  auto& startup = root.AddComponent<Modules::Root::AppStartup>();
  root.SetActive(true);
  Rig.Frame(0.1);  // Start runs here and schedules the load
  EXPECT_TRUE(startup.LoadStarted());
  const double startedAt = Rig.Clock.Time();
  Rig.Frame(0.3);
  startup.InitCallback();  // a second call schedules nothing more
  while (Rig.Clock.Time() < startedAt + 0.88) Rig.Frame(0.01);
  EXPECT_TRUE(Rig.LoadedScenes.empty());
  Rig.Frame(0.02);  // past 0.89 s after the start
  EXPECT_EQ(Rig.LoadedScenes, (std::vector<int>{1}));
  EXPECT_NE(AppContainer::Instance(), nullptr);  // the container's object survived the load
  for (int i = 0; i < 40; ++i) Rig.Frame(0.05);
  EXPECT_EQ(Rig.LoadedScenes, (std::vector<int>{1}));
}

}  // namespace
}  // namespace FrameTests
