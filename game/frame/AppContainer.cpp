// The application container and the scene container: where each chain ends.
#include "game/frame/AppContainer.h"

#include "engine/scene/SceneObject.h"
#include "game/frame/SceneContainer.h"

namespace Modules::Root::ContainerComponentModel {

// The pointer is cleared only if it is still this object's, so the end of one container does not
// unset another that installed later.
AppContainer::~AppContainer() {
  if (_instance == this) _instance = nullptr;
}

void AppContainer::Install() {
  if (IsInstalled()) return;
  // Set before the base installs, so Instance() already answers during that step.
  _instance = this;
  Object().SetDontDestroyOnLoad(true);
  MonoContainer::Install();
}

void AppContainer::OnDestroy() {
  // Nobody may reach services that are going away with this object.
  if (_instance == this) _instance = nullptr;
}

std::unique_ptr<Container> AppContainer::CreateContainer() { return std::make_unique<Container>(EditorTop()); }

void AppContainer::Describe(Engine::FieldList<AppContainer>& f) { f.Include<MonoContainer>(); }

SceneContainer::~SceneContainer() {
  if (_instance == this) _instance = nullptr;
}

void SceneContainer::Install() {
  if (IsInstalled()) return;
  _instance = this;
  MonoContainer::Install();
}

void SceneContainer::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// A custom parent goes first, then the application container. If neither exists, the parent is
// null and the chain ends at this container. The parent is looked up when the container is
// created, so the application container has to be installed by then to be used.
std::unique_ptr<Container> SceneContainer::CreateContainer() {
  IContainer* top = CustomTop();
  if (top == nullptr) top = AppContainer::Instance();
  return std::make_unique<Container>(top);
}

void SceneContainer::Describe(Engine::FieldList<SceneContainer>& f) { f.Include<MonoContainer>(); }

}  // namespace Modules::Root::ContainerComponentModel
