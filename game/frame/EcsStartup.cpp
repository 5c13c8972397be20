// Builds the world and its root group from the providers, runs it every frame and
// throws it all away when the component is disabled.
#include "game/frame/EcsStartup.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/frame/EngineTimeSystem.h"
#include "game/frame/ISystemsProvider.h"
#include "game/frame/TimeService.h"

namespace Modules::Root::ECS {

EcsStartup::~EcsStartup() { StopWorld(); }

void EcsStartup::OnEnable() { StartWorld(); }

void EcsStartup::Update() {
  if (_systems != nullptr) _systems->Run();
}

void EcsStartup::OnDisable() { StopWorld(); }

void EcsStartup::OnDestroy() { StopWorld(); }

ISystemsProvider* EcsStartup::AsProvider(const Engine::AssetOrComponentRef& entry) {
  if (Engine::SceneComponent* component = entry.GetComponent()) return dynamic_cast<ISystemsProvider*>(component);
  if (const Engine::Asset* asset = entry.GetAsset()) {
    // A provider asset builds groups from its settings; it changes none of them.
    return dynamic_cast<ISystemsProvider*>(const_cast<Engine::Asset*>(asset));
  }
  return nullptr;
}

void EcsStartup::StartWorld() {
  if (_systems != nullptr) return;
  auto world = std::make_unique<Engine::Ecs::World>();
  auto root = std::make_unique<Engine::Ecs::SystemGroup>(*world);
  auto endFrame = std::make_unique<Engine::Ecs::SystemGroup>(*world, "EndFrame");
  try {
    // First, so every later system of the frame sees this frame's time.
    root->Add<Utils::EngineTimeSystem>(GetScene().GetClock());
    for (const Engine::AssetOrComponentRef& entry : _systemProviders) {
      ISystemsProvider* provider = AsProvider(entry);
      if (provider == nullptr) continue;
      std::unique_ptr<Engine::Ecs::SystemGroup> group = provider->GetSystems(*world, *endFrame, *root);
      if (group != nullptr) root->Add(std::move(group));
    }
    root->Add(std::move(endFrame));
    root->AddService(std::make_shared<Utils::TimeService>());
    root->Init();
  } catch (const std::exception& e) {
    // A failing provider (or Init) stops the start: the component stays stopped
    // instead of running a half-built loop.
    Engine::Log::Error(std::string("<color=darkblue>EcsStartup:</color> start failed: ") + e.what());
    endFrame.reset();
    root.reset();
    return;
  }
  _world = std::move(world);
  _systems = std::move(root);
}

void EcsStartup::StopWorld() {
  if (_systems == nullptr) return;
  _systems->Destroy();
  // The groups go before the world they were made on.
  _systems.reset();
  _world.reset();
}

void EcsStartup::Describe(Engine::FieldList<EcsStartup>& f) {
  f.Field("_systemProviders", &EcsStartup::_systemProviders);
}

}  // namespace Modules::Root::ECS
