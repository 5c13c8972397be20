// The ready-made installers and the registration of listed components.
#include "game/frame/Installers.h"

#include "engine/ecs/TypeName.h"
#include "engine/scene/SceneObject.h"

namespace Modules::Root::ContainerComponentModel {

// The handle yields a plain SceneComponent, so only a run-time cast can tell whether the concrete
// class also implements IComponent.
void RegisterSceneComponent(const Engine::AnyComponentHandle& entry, IContainer& container) {
  Engine::SceneComponent* component = entry.Get();
  if (component == nullptr) return;
  auto* registrable = dynamic_cast<IComponent*>(component);
  if (registrable == nullptr) {
    // The object's name is read only when the component is attached; otherwise the message shows
    // "?" as the owner.
    const std::string owner = component->IsAttached() ? component->Object().Name() : std::string("?");
    // Dereferencing the pointer makes typeid report the concrete class, so the message names the
    // listed type and not SceneComponent.
    throw InjectorException(Engine::Ecs::TypeName(typeid(*component)) + " on \"" + owner + "\" is not an IComponent");
  }
  registrable->Register(container);
}

void RegisterSettingsAsset(const Engine::AssetRef<Engine::SettingsAsset>& entry, IContainer& container) {
  const Engine::SettingsAsset* asset = entry.Get();
  if (asset == nullptr) return;
  // Shared content is read-only by its fields; registering only hands the asset to
  // the container, which is the one place allowed to hold it as a service.
  auto* registrable = dynamic_cast<IComponent*>(const_cast<Engine::SettingsAsset*>(asset));
  if (registrable == nullptr) {
    // An asset has no owning scene object, so its path tells the reader which entry to correct.
    throw InjectorException(Engine::Ecs::TypeName(typeid(*asset)) + " \"" + entry.Path + "\" is not an IComponent");
  }
  registrable->Register(container);
}

void MonoInstaller::Install(IContainer& container) {
  // Nothing is caught or rolled back here: when the third entry throws, the first two stay
  // registered and the settings assets are not reached.
  for (const Engine::AnyComponentHandle& entry : _monoBehaviours) RegisterSceneComponent(entry, container);
  for (const auto& entry : _scriptableObjects) RegisterSettingsAsset(entry, container);
}

void MonoInstaller::Describe(Engine::FieldList<MonoInstaller>& f) {
  f.Field("_monoBehaviours", &MonoInstaller::_monoBehaviours);
  f.Field("_scriptableObjects", &MonoInstaller::_scriptableObjects);
}

void SOInstaller::Install(IContainer& container) {
  // Entries register in list order, and an exception goes straight to whoever called Install.
  for (const auto& entry : _components) RegisterSettingsAsset(entry, container);
}

void SOInstaller::Describe(Engine::FieldList<SOInstaller>& f) { f.Field("_components", &SOInstaller::_components); }

}  // namespace Modules::Root::ContainerComponentModel
