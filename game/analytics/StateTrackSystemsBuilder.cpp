/*
 * Turns the asset's switches into a group of systems. Build picks a container, fills a
 * StateTrackersGroup from it, fetches the interstitial rule, and gives each enabled system the
 * shared services it needs. Trackers are added first, event submitters next, the interstitial
 * invoker after them and the seen marker last, so that reports are made from updated trackers. The
 * submitters share one gate, which limits a started level to a single finish event.
 */
#include "game/analytics/StateTrackSystemsBuilder.h"

#include "game/ads/InterstitialShowDecider.h"
#include "game/analytics/TrackSystems.h"
#include "game/frame/AppContainer.h"
#include "game/frame/SceneContainer.h"

namespace Modules::OrvanePack::StateTrackers {

using Root::ContainerComponentModel::IContainer;
using Root::ContainerComponentModel::InjectorException;

void StateTrackSystemsBuilder::Describe(Engine::FieldList<StateTrackSystemsBuilder>& f) {
  f.Enum("_targetContainer", &StateTrackSystemsBuilder::_targetContainer,
         {{"appContainer", ServicesResolutionContainer::appContainer},
          {"sceneContainer", ServicesResolutionContainer::sceneContainer}});
  f.Field("AddContinueForAdCounterTrackSystem", &StateTrackSystemsBuilder::AddContinueForAdCounterTrackSystem);
  f.Field("AddCurrentLevelTrackSystem", &StateTrackSystemsBuilder::AddCurrentLevelTrackSystem);
  f.Field("AddLevelProgressTrackSystem", &StateTrackSystemsBuilder::AddLevelProgressTrackSystem);
  f.Field("AddLevelResultTrackSystem", &StateTrackSystemsBuilder::AddLevelResultTrackSystem);
  f.Field("AddLevelTimerTrackSystem", &StateTrackSystemsBuilder::AddLevelTimerTrackSystem);
  f.Field("AddTotalLevelStartsTrackSystem", &StateTrackSystemsBuilder::AddTotalLevelStartsTrackSystem);
  f.Field("AddLevelCompletedEventSubmitter", &StateTrackSystemsBuilder::AddLevelCompletedEventSubmitter);
  f.Field("AddLevelFailedEventSubmitter", &StateTrackSystemsBuilder::AddLevelFailedEventSubmitter);
  f.Field("AddLevelRestartedEventSubmiter", &StateTrackSystemsBuilder::AddLevelRestartedEventSubmiter);
  f.Field("AddLevelStartedEventSubmitter", &StateTrackSystemsBuilder::AddLevelStartedEventSubmitter);
  f.Field("AddShowInterstitialInvoker", &StateTrackSystemsBuilder::AddShowInterstitialInvoker);
}

// Looks the container up at the time of the call, so the chosen container must already exist. Any
// value other than sceneContainer takes the application container.
StateTrackSystemsBuilderResult StateTrackSystemsBuilder::Build(Engine::Ecs::World& world) const {
  IContainer* container = nullptr;
  if (_targetContainer == ServicesResolutionContainer::sceneContainer) {
    container = Root::ContainerComponentModel::SceneContainer::Instance();
    if (container == nullptr) throw InjectorException("StateTrackSystemsBuilder: the scene has no scene container");
  } else {
    container = Root::ContainerComponentModel::AppContainer::Instance();
    if (container == nullptr) throw InjectorException("StateTrackSystemsBuilder: no application container");
  }
  return Build(world, *container);
}

StateTrackSystemsBuilderResult StateTrackSystemsBuilder::Build(Engine::Ecs::World& world, IContainer& container) const {
  auto services = std::make_shared<StateTrackersGroup>();
  // Fills all the slots at once, whichever switches are on, so turning a system off does not lift
  // the need for its service.
  container.Inject(*services);
  // Fetched even when AddShowInterstitialInvoker is off, so the container needs a rule in either
  // case.
  auto decider = container.Component<BaseAds::InterstitialShowDecider>();

  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "StateTrackSystems");
  const StateTrackersGroup& s = *services;
  if (AddContinueForAdCounterTrackSystem) group->Add<ContinueForAdTrackSystem>(s.ContinueForAdCounterService.Shared());
  if (AddCurrentLevelTrackSystem) group->Add<CurrentLevelTrackSystem>(s.CurrentLevelProviderService.Shared());
  if (AddLevelProgressTrackSystem) group->Add<LevelProgressTrackSystem>(s.LevelProgressProviderSerivce.Shared());
  if (AddLevelResultTrackSystem) group->Add<LevelResultTrackSystem>(s.LevelResultProviderService.Shared());
  if (AddLevelTimerTrackSystem) group->Add<LevelTimerTrackSystem>(s.LevelTimerService.Shared());
  if (AddTotalLevelStartsTrackSystem) group->Add<LevelStartsTrackSystem>(s.LevelStartsProviderService.Shared());
  // A level start opens the gate; the first finish closes it and sends. For example, start,
  // completed, then restart from the result screen gives one finish event, as the restart finds
  // the gate closed. Separate gates would let each submitter report the same round.
  auto gate = std::make_shared<LevelFinishGate>();
  if (AddLevelCompletedEventSubmitter) group->Add<LevelCompletedEventSubmiter>(s.AnalyticsService.Shared(), gate);
  if (AddLevelFailedEventSubmitter) group->Add<LevelFailedEventSubmiter>(s.AnalyticsService.Shared(), gate);
  // Takes the continue counter too, because it resets the counter after the finish is sent;
  // resetting earlier would lose the count from the report.
  if (AddLevelRestartedEventSubmiter)
    group->Add<LevelRestartedEventSubmiter>(s.AnalyticsService.Shared(), s.ContinueForAdCounterService.Shared(), gate);
  // Added after the three finish submitters, so that if a finish and a new start fall in one pass,
  // the old round is reported before the gate reopens.
  if (AddLevelStartedEventSubmitter) group->Add<LevelStartedEventSubmiter>(s.AnalyticsService.Shared(), gate);
  if (AddShowInterstitialInvoker) group->Add<InterstitialAdInvoker>(decider);
  // Has no switch. It puts RoundResultSeen on completed and failed entities, and its last place
  // lets the systems above handle them first.
  group->Add<RoundResultSeenSystem>();
  return StateTrackSystemsBuilderResult(std::move(services), std::move(group));
}

}  // namespace Modules::OrvanePack::StateTrackers
