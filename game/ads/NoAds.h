// What the no-ads flag turns off, per ad type, and the designer asset holding it.
#pragma once

#include <cstdint>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::BaseAds {

enum class NoAdsBehaviour : int32_t { enabled = 0, disabled = 1 };

struct NoAdsMode {
  NoAdsMode() = default;
  NoAdsMode(NoAdsBehaviour interstitial, NoAdsBehaviour rewarded, NoAdsBehaviour banner)
      : Interstitial(interstitial), Rewarded(rewarded), Banner(banner) {}

  NoAdsBehaviour Interstitial = NoAdsBehaviour::enabled;
  NoAdsBehaviour Rewarded = NoAdsBehaviour::enabled;
  NoAdsBehaviour Banner = NoAdsBehaviour::enabled;
};

// Content has no nested records, so the asset is the record itself: its three
// fields are written at the top level of the file.
class NoAdsConfiguration : public Engine::SettingsAsset, public NoAdsMode {
 public:
  const BaseAds::NoAdsMode& GetNoAdsMode() const { return *this; }

  static void Describe(Engine::FieldList<NoAdsConfiguration>& f) {
    const std::initializer_list<std::pair<std::string_view, NoAdsBehaviour>> names = {
        {"enabled", NoAdsBehaviour::enabled}, {"disabled", NoAdsBehaviour::disabled}};
    f.Enum("Interstitial", &NoAdsMode::Interstitial, names);
    f.Enum("Rewarded", &NoAdsMode::Rewarded, names);
    f.Enum("Banner", &NoAdsMode::Banner, names);
  }
};

}  // namespace Modules::BaseAds
