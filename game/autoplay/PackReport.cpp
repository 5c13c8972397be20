/*
 * Copies counters kept by the ad mediation and metrics objects into two sibling objects of the run
 * report; it computes nothing and changes neither source.
 */
#include "game/autoplay/PackReport.h"

#include "engine/app/FrameStats.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/Metrics.h"

namespace Modules::Autoplay {

void WritePackReport(Engine::ReportWriter& report) {
  const Engine::Sdk::MediationSdk& ads = Engine::Sdk::Mediation();
  report.BeginObject("ads");
  report.Field("interstitials_shown", static_cast<int64_t>(ads.InterstitialsShown()));
  report.Field("rewarded_shown", static_cast<int64_t>(ads.RewardedShown()));
  report.Field("banner_loads", static_cast<int64_t>(ads.BannerLoads()));
  report.End();
  const Engine::Sdk::MetricsReporter& metrics = Engine::Sdk::Metrics();
  report.BeginObject("analytics_events");
  report.Field("total", metrics.Sent());
  report.BeginObject("by_name");
  // Names nest under by_name so that an event called total cannot collide with the sum above.
  for (const auto& [name, count] : metrics.SentByName()) report.Field(name, count);
  report.End();
  report.End();
}

}  // namespace Modules::Autoplay
