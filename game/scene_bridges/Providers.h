// The systems providers of the scene bridges (settings assets): the view hub's
// empty group, the physics bridge's one-frame contacts, and the touch input group.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/frame/ISystemsProvider.h"

namespace Modules::ViewHub {

class ViewHubProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<ViewHubProvider>&) {}
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::ViewHub

namespace Modules::UPhysics {

class UPhysicsProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<UPhysicsProvider>&) {}
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::UPhysics

namespace Modules::UserInput {

class UserInputSystems : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<UserInputSystems>&) {}
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::UserInput
