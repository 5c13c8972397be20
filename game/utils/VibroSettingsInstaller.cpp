#include "game/utils/VibroSettingsInstaller.h"

#include <memory>

#include "engine/core/Prefs.h"
#include "game/utils/VibroService.h"

namespace Modules::VibroService {

void VibroSettingsInstaller::Install(Modules::Root::ContainerComponentModel::IContainer& container) {
  auto settings = std::make_shared<VibroSettings>();
  settings->Load();  // the constructor has loaded already; a second load changes nothing
  // A first run writes the default down, so the store always states the choice.
  if (!Engine::Prefs::Store().HasKey(VibroSettings::PrefsKey)) settings->Save();
  container.Bind<VibroSettings>(settings);
}

}  // namespace Modules::VibroService
