// An installer that is a scene component: listed on a MonoContainer and asked to
// bind its services when the container installs.
#pragma once

#include "engine/scene/SceneComponent.h"
#include "game/frame/Container.h"

namespace Modules::Root::ContainerComponentModel {

class AMonoInstaller : public Engine::SceneComponent, public IInstaller {
 public:
  void Install(IContainer& container) override = 0;
};

}  // namespace Modules::Root::ContainerComponentModel
