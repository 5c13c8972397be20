/*
 * Registers one component type and four settings types under string names. Each name is a literal
 * separate from the C++ identifier, so renaming a class leaves its registered name as it was until
 * the literal is edited too.
 */
#include "game/analytics/AnalyticsTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/analytics/OrvanePackInstaller.h"
#include "game/analytics/PackSettings.h"
#include "game/analytics/StateTrackSystemsBuilder.h"

namespace Modules {

void RegisterAnalyticsTypes() {
  Engine::ComponentTypes().Register<OrvanePack::Installers::OrvanePackInstaller>("OrvanePackInstaller");
  auto& settings = Engine::SettingsTypes();
  settings.Register<OrvanePack::Data::OrvanePackSetup>("OrvanePackSetup");
  settings.Register<OrvanePack::Data::ServicesConfig>("ServicesConfig");
  settings.Register<SocialSdkIntegration::SocialSdkInstaller>("SocialSdkInstaller");
  settings.Register<OrvanePack::StateTrackers::StateTrackSystemsBuilder>("StateTrackSystemsBuilder");
}

}  // namespace Modules
