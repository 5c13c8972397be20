#include "game/autoplay/RunSession.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/RunRecorder.h"

namespace Modules::Autoplay {

void InstallRunSession(Engine::Application& app) {
  auto recorder = std::make_shared<RunRecorder>();
  std::shared_ptr<AutoplayBot> bot = app.Options().Autoplay ? std::make_shared<AutoplayBot>() : nullptr;
  const int rounds = app.Options().Rounds.value_or(0);
  if (bot) Engine::Log::Info("Autoplay: the bot plays the player");

  app.SetPointerDriver([&app, recorder, bot, rounds](Engine::Input& input) {
    Engine::Scene& scene = app.Scenes().GetScene();
    const auto& clock = app.GetClock();
    const size_t before = recorder->Rounds().size();
    recorder->Poll(scene, clock.Time());
    app.SetReportLevel(recorder->LevelNow());
    if (rounds > 0 && recorder->Rounds().size() >= static_cast<size_t>(rounds) && before < recorder->Rounds().size()) {
      Engine::Log::Info("Run: " + std::to_string(rounds) + " rounds finished");
      app.RequestQuit(0);
      return;
    }
    if (bot) bot->Drive(scene, input, static_cast<float>(clock.DeltaTime()));
  });
  app.AddReportSection([recorder](Engine::ReportWriter& report) { recorder->WriteReport(report); });
}

}  // namespace Modules::Autoplay
