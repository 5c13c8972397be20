// A container that is a scene component: it installs and initialises when it is
// created, from the installers and components set on it in the editor, and
// forwards every container operation to its inner Container.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/frame/AMonoInstaller.h"
#include "game/frame/ASOInstaller.h"
#include "game/frame/Container.h"

namespace Modules::Root::ContainerComponentModel {

class MonoContainer : public Engine::SceneComponent, public IContainer {
 public:
  // Once: creates the inner container, binds the own scene object, runs the
  // scene-component installers then the settings-asset installers, registers the
  // listed components, then installs the inner container.
  void Install() override;
  // Install if needed, then the inner container's Init.
  void Init() override;
  std::shared_ptr<void> Component(const std::type_info& type) override;
  bool TryComponent(const std::type_info& type, std::shared_ptr<void>& out) override;
  void BindObject(const std::type_info& type, std::shared_ptr<void> object, InjectTarget* target) override;
  void Inject(InjectTarget& object) override;
  void RegisterInitializable(std::shared_ptr<IInitializable> initializable) override;
  void SetTopContainer(IContainer* container) override;

  using IContainer::Component;
  using IContainer::Inject;
  using IContainer::RegisterInitializable;

  bool IsInstalled() const { return _installed; }
  bool IsInitialized() const;

  static void Describe(Engine::FieldList<MonoContainer>& f);

  // Editor fields, settable from code (tests, tools) before the component wakes.
  void AddMonoInstaller(AMonoInstaller& installer) { _monoInstallers.emplace_back(&installer); }
  void AddMonoComponent(Engine::SceneComponent& component) { _monoComponents.emplace_back(&component); }
  void AddSOInstaller(std::shared_ptr<const ASOInstaller> installer);
  void AddSOComponent(std::shared_ptr<const Engine::SettingsAsset> component);
  void SetCustomTopContainer(MonoContainer* top) {
    _useCustomTopContainer = top != nullptr;
    _topContainer = top;
  }

 protected:
  // The creation hook: installs and initialises. A failure (a missing type, a
  // listed entry that is no IComponent) is logged and leaves the container as far
  // as it got.
  void Awake() override;
  virtual std::unique_ptr<Container> CreateContainer();
  // The MonoContainer set as parent in the editor, when asked for.
  MonoContainer* CustomTop() const { return _useCustomTopContainer ? _topContainer.Get() : nullptr; }
  MonoContainer* EditorTop() const { return _topContainer.Get(); }
  Container& Inner();

 private:
  std::vector<Engine::ComponentHandle<AMonoInstaller>> _monoInstallers;
  std::vector<Engine::AnyComponentHandle> _monoComponents;
  std::vector<Engine::AssetRef<ASOInstaller>> _soInstallers;
  std::vector<Engine::AssetRef<Engine::SettingsAsset>> _soComponents;
  bool _useCustomTopContainer = false;
  Engine::ComponentHandle<MonoContainer> _topContainer;
  std::unique_ptr<Container> _container;
  bool _installed = false;
};

}  // namespace Modules::Root::ContainerComponentModel
