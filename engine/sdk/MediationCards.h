// The mediation SDK's cards, built from UI widgets on canvases above the game's:
// the consent card, the full-screen ad, the banner and the test screen. They
// live on objects that survive scene loads and are rebuilt if a scene drops them.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Handles.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Engine::Sdk {

class MediationSdk;

class MediationCards {
 public:
  // Canvas sort orders: above every game canvas.
  static constexpr int BannerSortOrder = 31000;
  static constexpr int AdSortOrder = 32000;
  static constexpr int ConsentSortOrder = 32500;
  static constexpr int DebuggerSortOrder = 32600;

  struct View {
    bool Consent = false;
    bool Ad = false;
    bool Rewarded = false;
    bool RewardEarned = false;
    bool CloseVisible = false;
    double Countdown = 0.0;
    bool NonPersonalised = false;
    bool Banner = false;
    Color BannerColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool Debugger = false;
    std::string DebugText;
  };

  // Makes the scene show `view`; the buttons call back into `sdk`.
  void Sync(Scene& scene, const View& view, MediationSdk& sdk);

 private:
  void SyncConsent(Scene& scene, const View& view, MediationSdk& sdk);
  void SyncAd(Scene& scene, const View& view, MediationSdk& sdk);
  void SyncBanner(Scene& scene, const View& view);
  void SyncDebugger(Scene& scene, const View& view, MediationSdk& sdk);

  ObjectHandle _consent;
  ObjectHandle _ad;
  bool _adRewarded = false;
  ObjectHandle _banner;
  ObjectHandle _debugger;
};

}  // namespace Engine::Sdk
