// The publisher pack's two settings assets: the SDK set-up (mediation settings
// and the attribution and metrics SDKs' keys) and which defaults and receivers
// the pack installer binds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/ads/OrvaneMediationAdsConfig.h"

namespace Modules::OrvanePack::Data {

// Holds plain values and does no work of its own. Apart from the mediation reference, the fields
// are settings for the attribution and metrics SDKs.
class OrvanePackSetup : public Engine::SettingsAsset {
 public:
  // Must be set: OrvanePackInstaller::Install throws without it. The asset it points to also
  // supplies the banner default and the interstitial rule's minimum delay and level.
  Engine::AssetRef<Ads::OrvaneMediationAdsConfig> MediationSetup;
  std::string AttributionDevKey;
  std::string AttributionAppID;
  bool AttributionGetConversionData = false;
  bool AttributionIsDebug = false;
  std::string MetricsApiKey;
  bool MetricsExceptionsReporting = true;
  // The default is five minutes. Being a signed int, it can hold a negative number, which must not
  // reach an unsigned parameter: -1 converted to 32 bits becomes 4294967295.
  int MetricsSessionTimeoutSec = 300;  // unsigned on the SDK's side; checked at load
  bool MetricsLocationTracking = true;
  bool MetricsLogs = true;
  bool MetricsHandleFirstActivationAsUpdate = false;
  bool MetricsStatisticsSending = true;

  static void Describe(Engine::FieldList<OrvanePackSetup>& f) {
    f.Field("MediationSetup", &OrvanePackSetup::MediationSetup);
    f.Field("AttributionDevKey", &OrvanePackSetup::AttributionDevKey);
    f.Field("AttributionAppID", &OrvanePackSetup::AttributionAppID);
    f.Field("AttributionGetConversionData", &OrvanePackSetup::AttributionGetConversionData);
    f.Field("AttributionIsDebug", &OrvanePackSetup::AttributionIsDebug);
    f.Field("MetricsApiKey", &OrvanePackSetup::MetricsApiKey);
    f.Field("MetricsExceptionsReporting", &OrvanePackSetup::MetricsExceptionsReporting);
    f.Field("MetricsSessionTimeoutSec", &OrvanePackSetup::MetricsSessionTimeoutSec);
    f.Field("MetricsLocationTracking", &OrvanePackSetup::MetricsLocationTracking);
    f.Field("MetricsLogs", &OrvanePackSetup::MetricsLogs);
    f.Field("MetricsHandleFirstActivationAsUpdate", &OrvanePackSetup::MetricsHandleFirstActivationAsUpdate);
    f.Field("MetricsStatisticsSending", &OrvanePackSetup::MetricsStatisticsSending);
  }
};

// Read by the pack installer while it binds, so a change made after Install has no effect on the
// services already bound. The trackers default to on and the receivers to off, so an untouched
// asset gives a full set of trackers and an analytics service with no receivers.
class ServicesConfig : public Engine::SettingsAsset {
 public:
  bool DefaultConnectionStatusService = true;
  bool DefaultContinueForAdCounter = true;
  bool DefaultCurrentLevelProvider = true;
  // The provider bound by this switch is constructed with the installer's levels collection.
  bool DefaultLevelInfoProvider = true;
  bool DefaultLevelProgressProvider = true;
  bool DefaultLevelResultProvider = true;
  bool DefaultLevelTimer = true;
  // The installer also calls Load on this service before binding it, unlike the other defaults.
  bool DefaultTotalLevelStartsProvider = true;
  bool MetricsEventsReceiver = false;
  // Takes effect in every build, developer builds included, and so makes the editor switch below
  // redundant while it is on.
  bool DebugLogEnventReceiverInBuild = false;
  // Ignored when NDEBUG is defined.
  bool DebugLogEventReceiverInEditor = false;

  // Each string repeats its member's exact spelling, odd spellings included; keep the pairs
  // matched when adding a switch.
  static void Describe(Engine::FieldList<ServicesConfig>& f) {
    f.Field("DefaultConnectionStatusService", &ServicesConfig::DefaultConnectionStatusService);
    f.Field("DefaultContinueForAdCounter", &ServicesConfig::DefaultContinueForAdCounter);
    f.Field("DefaultCurrentLevelProvider", &ServicesConfig::DefaultCurrentLevelProvider);
    f.Field("DefaultLevelInfoProvider", &ServicesConfig::DefaultLevelInfoProvider);
    f.Field("DefaultLevelProgressProvider", &ServicesConfig::DefaultLevelProgressProvider);
    f.Field("DefaultLevelResultProvider", &ServicesConfig::DefaultLevelResultProvider);
    f.Field("DefaultLevelTimer", &ServicesConfig::DefaultLevelTimer);
    f.Field("DefaultTotalLevelStartsProvider", &ServicesConfig::DefaultTotalLevelStartsProvider);
    f.Field("MetricsEventsReceiver", &ServicesConfig::MetricsEventsReceiver);
    f.Field("DebugLogEnventReceiverInBuild", &ServicesConfig::DebugLogEnventReceiverInBuild);
    f.Field("DebugLogEventReceiverInEditor", &ServicesConfig::DebugLogEventReceiverInEditor);
  }
};

}  // namespace Modules::OrvanePack::Data
