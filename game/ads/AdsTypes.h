// Registers the ads module's scene components and settings types.
#pragma once

namespace Modules {

void RegisterAdsTypes();

}  // namespace Modules
