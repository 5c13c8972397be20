/*
 * Installs one pointer driver and three report sections on the application. Each call of the
 * driver polls the recorder, then checks the round limit, and only with the bot enabled goes on to
 * the ad cards, the failed-level check and the bot, where an earlier step can end the call before
 * the later ones. The recorder is shared by the driver and its report section, so the report shows
 * what the driver recorded.
 */
#include "game/autoplay/RunSession.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/AdCardBot.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/PackReport.h"
#include "game/autoplay/RaceView.h"
#include "game/autoplay/RunRecorder.h"
#include "game/sound/SoundReport.h"

namespace Modules::Autoplay {

void InstallRunSession(Engine::Application& app) {
  auto recorder = std::make_shared<RunRecorder>();
  std::shared_ptr<AutoplayBot> bot = app.Options().Autoplay ? std::make_shared<AutoplayBot>() : nullptr;
  auto cards = std::make_shared<AdCardBot>();
  const int rounds = app.Options().Rounds.value_or(0);
  if (bot) Engine::Log::Info("Autoplay: the bot plays the player");

  auto worlds = std::make_shared<WorldFinder>();
  // The helpers are captured as shared pointers because they must outlive this function; app is
  // captured by reference and must outlive the driver.
  app.SetPointerDriver([&app, recorder, bot, cards, rounds, worlds](Engine::Input& input) {
    Engine::Scene& scene = app.Scenes().GetScene();
    const auto& clock = app.GetClock();
    const size_t before = recorder->Rounds().size();
    recorder->Poll(scene, clock.Time());
    app.SetReportLevel(recorder->LevelNow());
    // Quits only in a call that adds a round: with rounds at 3, the step from 2 to 3 does it, and
    // later calls that still see 3 do not.
    if (rounds > 0 && recorder->Rounds().size() >= static_cast<size_t>(rounds) && before < recorder->Rounds().size()) {
      Engine::Log::Info("Run: " + std::to_string(rounds) + " rounds finished");
      app.RequestQuit(0);
      return;
    }
    if (!bot) return;
    // The ad SDK's cards come first: while one is up the game gets no input.
    if (cards->Drive(scene, input, clock.UnscaledDeltaTime())) return;
    // An autoplayed run checks the game: a level that cannot be loaded fails it,
    // where a player would be offered the next level.
    if (Engine::Ecs::World* world = worlds->Find(scene)) {
      if (auto failed = RaceView(*world).FailedLevel()) {
        Engine::Log::Error("Run: the level \"" + Engine::Log::Escape(*failed) +
                           "\" cannot be loaded; the autoplayed run stops");
        app.RequestQuit(1);
        return;
      }
    }
    bot->Drive(scene, input, static_cast<float>(clock.DeltaTime()));
  });
  app.AddReportSection([recorder](Engine::ReportWriter& report) { recorder->WriteReport(report); });
  app.AddReportSection(WritePackReport);
  app.AddReportSection(Modules::Sound::WriteSoundReport);
}

}  // namespace Modules::Autoplay
