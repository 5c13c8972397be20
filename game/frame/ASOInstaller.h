// An installer that is a settings asset: listed on a MonoContainer and asked to
// bind its services when the container installs.
#pragma once

#include "engine/scene/SettingsAsset.h"
#include "game/frame/Container.h"

namespace Modules::Root::ContainerComponentModel {

class ASOInstaller : public Engine::SettingsAsset, public IInstaller {
 public:
  void Install(IContainer& container) override = 0;
};

}  // namespace Modules::Root::ContainerComponentModel
