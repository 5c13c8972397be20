// Assembles the publisher pack's state-tracker systems into the group
// "StateTrackSystems", built on services taken from the chosen container.
#pragma once

#include <memory>

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/analytics/TrackerServices.h"
#include "game/frame/Container.h"

namespace Modules::OrvanePack::StateTrackers {

// A holder filled by a single Inject call, from which Build copies shared pointers into the
// systems. The connection status and level info slots go to no system, but they are injected with
// the rest.
class StateTrackersGroup : public Root::ContainerComponentModel::InjectTarget {
 public:
  template <class T>
  using Inject = Root::ContainerComponentModel::Inject<T>;
  Inject<Analytics::IAnalyticsService> AnalyticsService{this, "AnalyticsService"};
  Inject<IConnectionStatusService> ConnectionStatusService{this, "ConnectionStatusService"};
  Inject<IContinueForAdCounterService> ContinueForAdCounterService{this, "ContinueForAdCounterService"};
  Inject<ICurrentLevelProviderService> CurrentLevelProviderService{this, "CurrentLevelProviderService"};
  Inject<ILevelInfoProviderSerivce> LevelInfoProviderService{this, "LevelInfoProviderService"};
  Inject<ILevelProgressProviderService> LevelProgressProviderSerivce{this, "LevelProgressProviderSerivce"};
  Inject<ILevelResultProviderService> LevelResultProviderService{this, "LevelResultProviderService"};
  Inject<ILevelTimerService> LevelTimerService{this, "LevelTimerService"};
  Inject<ILevelStartsProviderService> LevelStartsProviderService{this, "LevelStartsProviderService"};
};

enum class ServicesResolutionContainer { appContainer = 0, sceneContainer = 1 };

// Keeps the injected services together with the systems built on them. It can be moved but not
// copied, as it owns the group through a unique_ptr.
class StateTrackSystemsBuilderResult {
 public:
  StateTrackSystemsBuilderResult(std::shared_ptr<StateTrackersGroup> services,
                                 std::unique_ptr<Engine::Ecs::SystemGroup> systems)
      : _services(std::move(services)), _systems(std::move(systems)) {}
  const std::shared_ptr<StateTrackersGroup>& Services() const { return _services; }
  // Gives a changeable reference, so a caller can move the group out and own it; this result then
  // holds a null pointer.
  std::unique_ptr<Engine::Ecs::SystemGroup>& StateTrackSystems() { return _systems; }

 private:
  std::shared_ptr<StateTrackersGroup> _services;
  // Declared after _services and therefore destroyed before it.
  std::unique_ptr<Engine::Ecs::SystemGroup> _systems;
};

// Build is const and creates new services, gate and systems on each call, so one asset can serve
// several worlds without their sharing a gate.
class StateTrackSystemsBuilder : public Engine::SettingsAsset {
 public:
  ServicesResolutionContainer _targetContainer = ServicesResolutionContainer::appContainer;
  // These switches only decide whether a system is added; Build resolves the same services
  // regardless.
  bool AddContinueForAdCounterTrackSystem = true;
  bool AddCurrentLevelTrackSystem = true;
  bool AddLevelProgressTrackSystem = true;
  bool AddLevelResultTrackSystem = true;
  bool AddLevelTimerTrackSystem = true;
  bool AddTotalLevelStartsTrackSystem = true;
  bool AddLevelCompletedEventSubmitter = true;
  bool AddLevelFailedEventSubmitter = true;
  // Turning this off also drops the continue counter's reset on restart, leaving only the reset on
  // moving to the next level.
  bool AddLevelRestartedEventSubmiter = true;
  // This submitter is the one that opens the finish gate. Without it, once a finish event has
  // closed the gate, the other submitters send no more.
  bool AddLevelStartedEventSubmitter = true;
  bool AddShowInterstitialInvoker = true;

  static void Describe(Engine::FieldList<StateTrackSystemsBuilder>& f);

  // Throws InjectorException when the container lacks a service or the pacing rule.
  StateTrackSystemsBuilderResult Build(Engine::Ecs::World& world) const;
  // The same on an explicit container (tests).
  StateTrackSystemsBuilderResult Build(Engine::Ecs::World& world,
                                       Root::ContainerComponentModel::IContainer& container) const;
};

}  // namespace Modules::OrvanePack::StateTrackers
