#include "game/utils/VibroSettingsInstaller.h"

#include <memory>

#include "game/utils/VibroService.h"

namespace Modules::VibroService {

void VibroSettingsInstaller::Install(Modules::Root::ContainerComponentModel::IContainer& container) {
  auto settings = std::make_shared<VibroSettings>();
  settings->Load();  // the constructor has loaded already; a second load changes nothing
  container.Bind<VibroSettings>(settings);
}

}  // namespace Modules::VibroService
