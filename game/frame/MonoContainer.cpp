// A scene component that installs a container from its editor lists.
#include "game/frame/MonoContainer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Installers.h"
#include "game/frame/SceneContainer.h"

namespace Modules::Root::ContainerComponentModel {

// Only InjectorException is handled here; any other exception type passes through to the caller.
void MonoContainer::Awake() {
  try {
    Init();
  } catch (const InjectorException& e) {
    // The container stays as far as it got; the game reports the missing service
    // where it is asked for.
    Engine::Log::Error(std::string("<color=darkblue>Container:</color> ") + Object().Name() + ": " + e.what());
  }
}

void MonoContainer::Install() {
  // The flag is set on the last line, so after an exception it is still false and another call
  // goes through the whole list again on the same container.
  if (_installed) return;
  // The container may already exist, because Inner() creates it when something is bound or asked
  // for earlier. Keeping it preserves those bindings.
  if (_container == nullptr) _container = CreateContainer();
  // Bound before the installers run, so that they and the listed components can already ask for
  // the scene object.
  Bind<Engine::SceneObject>(Object());
  for (const auto& installer : _monoInstallers) {
    // Installers receive this component rather than the inner container, so their calls arrive
    // through the forwarding methods below. An empty handle is skipped.
    if (AMonoInstaller* i = installer.Get()) i->Install(*this);
  }
  for (const auto& installer : _soInstallers) {
    // Settings assets are shared and read-only by their fields; an installer only
    // binds what it holds.
    if (const ASOInstaller* i = installer.Get()) const_cast<ASOInstaller*>(i)->Install(*this);
  }
  for (const auto& component : _monoComponents) RegisterSceneComponent(component, *this);
  for (const auto& component : _soComponents) RegisterSettingsAsset(component, *this);
  // The inner container is installed last, once everything from the lists has been handed to it.
  _container->Install();
  _installed = true;
}

void MonoContainer::Init() {
  // Install is virtual, so a subclass such as SceneContainer gets its own version run from here,
  // and from Awake through this method.
  if (!_installed) Install();
  _container->Init();
}

// Before first use there is no inner container, which counts as not initialised.
bool MonoContainer::IsInitialized() const { return _container != nullptr && _container->IsInitialized(); }

std::unique_ptr<Container> MonoContainer::CreateContainer() {
  // The flag alone decides where the parent comes from. With it set and an empty _topContainer,
  // the parent is null; there is no fallback to the scene container. With it clear, the parent is
  // the current SceneContainer, or null when there is none.
  IContainer* top = _useCustomTopContainer ? _topContainer.Get() : SceneContainer::Instance();
  return std::make_unique<Container>(top);
}

// The first call fixes the parent: a SceneContainer that installs later is not picked up unless
// SetTopContainer is called.
Container& MonoContainer::Inner() {
  // Asked before installing: the container is made on first use, like Install does.
  if (_container == nullptr) _container = CreateContainer();
  return *_container;
}

// Forwarding does not trigger Install, so a lookup made before it does not see the listed
// installers' bindings.
std::shared_ptr<void> MonoContainer::Component(const std::type_info& type) { return Inner().Component(type); }
bool MonoContainer::TryComponent(const std::type_info& type, std::shared_ptr<void>& out) {
  return Inner().TryComponent(type, out);
}
void MonoContainer::BindObject(const std::type_info& type, std::shared_ptr<void> object, InjectTarget* target) {
  Inner().BindObject(type, std::move(object), target);
}
void MonoContainer::Inject(InjectTarget& object) { Inner().Inject(object); }
void MonoContainer::RegisterInitializable(std::shared_ptr<IInitializable> initializable) {
  Inner().RegisterInitializable(std::move(initializable));
}
void MonoContainer::SetTopContainer(IContainer* container) { Inner().SetTopContainer(container); }

void MonoContainer::AddSOInstaller(std::shared_ptr<const ASOInstaller> installer) {
  Engine::AssetRef<ASOInstaller> ref;
  // The path has to be read before the move below, which leaves the pointer empty. A null
  // installer is still listed, with an empty path.
  ref.Path = installer != nullptr ? installer->Path() : std::string();
  ref.Target = std::move(installer);
  _soInstallers.push_back(std::move(ref));
}

void MonoContainer::AddSOComponent(std::shared_ptr<const Engine::SettingsAsset> component) {
  Engine::AssetRef<Engine::SettingsAsset> ref;
  ref.Path = component != nullptr ? component->Path() : std::string();
  ref.Target = std::move(component);
  _soComponents.push_back(std::move(ref));
}

// Only the editor settings are described; _container and _installed are run-time state and stay
// out of content.
void MonoContainer::Describe(Engine::FieldList<MonoContainer>& f) {
  f.Field("_monoInstallers", &MonoContainer::_monoInstallers);
  f.Field("_monoComponents", &MonoContainer::_monoComponents);
  f.Field("_soInstallers", &MonoContainer::_soInstallers);
  f.Field("_soComponents", &MonoContainer::_soComponents);
  f.Field("_useCustomTopContainer", &MonoContainer::_useCustomTopContainer);
  f.Field("_topContainer", &MonoContainer::_topContainer);
}

}  // namespace Modules::Root::ContainerComponentModel
