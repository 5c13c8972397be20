// The two ready-made installers: each registers the scene components and settings
// assets it lists (every one must be an IComponent).
#pragma once

#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "game/frame/AMonoInstaller.h"
#include "game/frame/ASOInstaller.h"

namespace Modules::Root::ContainerComponentModel {

class MonoInstaller : public AMonoInstaller {
 public:
  // Scene components first, then settings assets; stops at the first entry that
  // is not an IComponent.
  void Install(IContainer& container) override;
  static void Describe(Engine::FieldList<MonoInstaller>& f);

 private:
  std::vector<Engine::AnyComponentHandle> _monoBehaviours;
  std::vector<Engine::AssetRef<Engine::SettingsAsset>> _scriptableObjects;
};

class SOInstaller : public ASOInstaller {
 public:
  void Install(IContainer& container) override;
  static void Describe(Engine::FieldList<SOInstaller>& f);

 private:
  std::vector<Engine::AssetRef<Engine::SettingsAsset>> _components;
};

// Registration helpers shared by the installers and MonoContainer. Both throw
// InjectorException naming the entry when it is not an IComponent; a null entry
// is skipped.
void RegisterSceneComponent(const Engine::AnyComponentHandle& entry, IContainer& container);
void RegisterSettingsAsset(const Engine::AssetRef<Engine::SettingsAsset>& entry, IContainer& container);

}  // namespace Modules::Root::ContainerComponentModel
