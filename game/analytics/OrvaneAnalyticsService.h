// The analytics service: gathers the current level's facts from the tracker
// services into the session record, names the enumerations with their fixed
// strings, and hands every event to each receiver in list order.
#pragma once

#include <memory>
#include <vector>

#include "game/analytics/IAnalyticsService.h"
#include "game/analytics/TrackerServices.h"
#include "game/frame/Container.h"

namespace Modules::OrvanePack::Analytics {

// Works in two stages. The installer constructs it with just the receiver list, and the tracker
// services arrive separately through the Inject slots below. The level submitters then call
// CollectSessionStateDataFromProviders before a Send method, because the Send methods take no
// arguments.
class OrvaneAnalyticsService : public IAnalyticsService, public Root::ContainerComponentModel::InjectTarget {
 public:
  using ReceiverList = std::vector<std::shared_ptr<IAnalyticsEventsReceiver>>;

  // Takes the list by value, so a caller can move it in, as BindAnalyticsSerivce does. An empty
  // list is a valid state: events then reach no receiver.
  explicit OrvaneAnalyticsService(ReceiverList eventReceivers);

  // Returns a reference to the live list, not a snapshot: a later SetEventReceivers changes what
  // the holder sees.
  const ReceiverList& EventReceivers() const { return _eventReceivers; }
  // Replaces the whole list rather than adding to it. It must not be called from inside a
  // receiver's handler, since ForEach would still be iterating over the old elements.
  void SetEventReceivers(ReceiverList receivers) { _eventReceivers = std::move(receivers); }

  void OnVideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,
                           bool connection) override;
  void OnVideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                         bool connection) override;
  void OnVideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result,
                       bool connection) override;
  void OnPaymentSucceed(const std::string& inAppId, const std::string& currency, float price,
                        const std::string& inappType) override;
  void OnRateUs(const std::string& showReason, int rateResult) override;
  void OnLevelStart(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff,
                    int levelLoop, bool levelRandom, const std::string& LevelType) override;
  void OnLevelFinish(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff,
                     int levelLoop, bool levelRandom, const std::string& LevelType, const std::string& result, int time,
                     int progress, int continueForAdCount) override;
  void OnTutorial(const std::string& stepName) override;
  void OnTechincal(const std::string& stepName, bool firtsStart) override;
  void OnLevelUp(int level) override;
  void OnError(const std::string& type, const std::string& place, const std::string& errorName) override;
  void OnSkinUnlock(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                    const std::string& unlockType) override;

  void SendAdStartedEvent() override;
  void SendAdWatchEvent() override;
  void SendAdAvailableEvent() override;
  // Serves completed, failed and restarted rounds alike: SendFinish makes this one call for all
  // three, and the result gathered beforehand tells them apart.
  void SendLevelCompletedEvent() override;
  void SendLevelStartedEvent() override;
  void CollectSessionStateDataFromProviders() override;
  void CollectAdsStateDataFromProviders() override;

 private:
  // Dereferences each entry, so the list must hold no null pointers. A receiver listed twice gets
  // the event twice, and an exception from one keeps the event from those after it.
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (const auto& receiver : _eventReceivers) fn(*receiver);
  }

  template <class T>
  using Inject = Root::ContainerComponentModel::Inject<T>;
  // Each slot is built with this object as its owner and its own field name as text. The
  // InjectTarget base is constructed before these members, so passing it here is valid.
  Inject<StateTrackers::ILevelInfoProviderSerivce> _levelInfoProvider{this, "_levelInfoProvider"};
  Inject<StateTrackers::ILevelProgressProviderService> _levelProgressProvider{this, "_levelProgressProvider"};
  Inject<StateTrackers::ILevelStartsProviderService> _levelStartsProvider{this, "_levelStartsProvider"};
  Inject<StateTrackers::ILevelTimerService> _levelTimer{this, "_levelTimer"};
  Inject<StateTrackers::IContinueForAdCounterService> _continueForAdCounter{this, "_continueForAdCounter"};
  Inject<StateTrackers::ICurrentLevelProviderService> _currentLevelProvider{this, "_currentLevelProvider"};
  Inject<StateTrackers::ILevelResultProviderService> _levelResultProviderService{this, "_levelResultProviderService"};
  Inject<StateTrackers::IConnectionStatusService> _connectionStatus{this, "_connectionStatus"};
  ReceiverList _eventReceivers;
};

}  // namespace Modules::OrvanePack::Analytics
