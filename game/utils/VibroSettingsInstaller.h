// Binds the player's vibration choice into the application container at start.
#pragma once

#include "engine/scene/Fields.h"
#include "game/frame/ASOInstaller.h"

namespace Modules::VibroService {

class VibroSettingsInstaller : public Modules::Root::ContainerComponentModel::ASOInstaller {
 public:
  static void Describe(Engine::FieldList<VibroSettingsInstaller>&) {}

  // A fresh VibroSettings (which loads the stored choice) bound as VibroSettings.
  void Install(Modules::Root::ContainerComponentModel::IContainer& container) override;
};

}  // namespace Modules::VibroService
