/*
 * Builds the system group of each scene bridge and books its short-lived components for removal.
 * The clean-up goes into the caller's endFrame group and not into the returned one, so the records
 * stay readable for the systems that run before it.
 */
#include "game/scene_bridges/Providers.h"

#include "game/scene_bridges/InputTags.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/TapTrackerSystem.h"

namespace Modules::ViewHub {

std::unique_ptr<Engine::Ecs::SystemGroup> ViewHubProvider::GetSystems(Engine::Ecs::World& world,
                                                                      Engine::Ecs::SystemGroup&,
                                                                      Engine::Ecs::SystemGroup&) {
  // This bridge has no per-frame work, but the caller still gets a valid, named group.
  return std::make_unique<Engine::Ecs::SystemGroup>(world, Name());
}

}  // namespace Modules::ViewHub

namespace Modules::UPhysics {

std::unique_ptr<Engine::Ecs::SystemGroup> UPhysicsProvider::GetSystems(Engine::Ecs::World& world,
                                                                       Engine::Ecs::SystemGroup& endFrame,
                                                                       Engine::Ecs::SystemGroup&) {
  // Without these two lines a contact would stay on its entity and be seen again on later frames.
  endFrame.OneFrame<Collidied>();
  endFrame.OneFrame<Triggered>();
  return std::make_unique<Engine::Ecs::SystemGroup>(world, Name());
}

}  // namespace Modules::UPhysics

namespace Modules::UserInput {

std::unique_ptr<Engine::Ecs::SystemGroup> UserInputSystems::GetSystems(Engine::Ecs::World& world,
                                                                       Engine::Ecs::SystemGroup& endFrame,
                                                                       Engine::Ecs::SystemGroup&) {
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, Name());
  group->Add<TapTrackerSystem>();
  // Only the per-object tags are booked here; TapTrackerSystem removes the on-screen signals
  // itself.
  endFrame.OneFrame<PointerDown>();
  endFrame.OneFrame<PointerClick>();
  endFrame.OneFrame<PointerUp>();
  return group;
}

}  // namespace Modules::UserInput
