// The play camera's framing over whole rounds on every shipped level: the bot
// plays headless and in every frame of play the player's staircase pad and the
// player are on screen, below the HUD's progress bars.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/RaceView.h"
#include "game/autoplay/RunSession.h"
#include "game/game_flow/GameTypes.h"
#include "game/race/RaceAiViews.h"
#include "game/race/RaceComponents.h"
#include "tests/support/TempDir.h"

namespace Modules::Autoplay {
namespace {

using namespace Engine::Ecs;

int ShippedLevels() {
  std::ifstream in(std::filesystem::path(RM_SOURCE_CONTENT_DIR) / "settings" / "levels_collection.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex entry("\"levels/[^\"]+\\.json\"");
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), entry), std::sregex_iterator()));
}

struct Seen {
  int playFrames = 0;
  int padOff = 0;     // frames with a pad point off screen or under the bars
  int playerOff = 0;  // frames with the player off screen
};

// The screen below the progress bars: their lowest row (prefabs/hud_progress_bars.json,
// 78 + 104 reference units from the top of 960) ends 19 % down the screen.
bool OnScreen(const Engine::Camera& camera, const Engine::Vec3& p) {
  const Engine::Vec3 s = camera.WorldToScreenPoint(p);
  const float w = static_cast<float>(camera.PixelWidth()), h = static_cast<float>(camera.PixelHeight());
  return s.z > 0.0f && s.x >= 0.0f && s.x <= w && s.y >= 0.0f && s.y <= 0.81f * h;
}

Seen PlayOneRound(int level) {
  Tests::TempDir dir;
  {
    std::filesystem::create_directories(dir.Path() / "data");
    auto store = Engine::PrefsStore::Open(dir.Path() / "data" / "prefs.db");
    if (store == nullptr) {
      ADD_FAILURE() << "no store";
      return {};
    }
    store->SetInt("ls_current_level", level);
    store->Flush();
  }
  Engine::ProgramOptions options;
  options.Headless = true;
  options.Frames = 6000;
  options.Seed = 5;
  options.DataDir = dir.Path() / "data";
  options.ContentDir = RM_SOURCE_CONTENT_DIR;
  options.Autoplay = true;
  options.Rounds = 1;
  Engine::Application app(std::move(options));

  Seen seen;
  int settle = 0;
  app.SetStartHook([&](Engine::Application& a) {
    InstallRunSession(a);
    auto bot = a.PointerDriver();
    a.SetPointerDriver([&, bot](Engine::Input& input) {
      World* world = RaceView::FindWorld(a.Scenes().GetScene());
      const Engine::Camera* camera = Engine::Camera::Main();
      if (world != nullptr && camera != nullptr && RaceView(*world).State() == RaceState::GamePlay) {
        // The first frames of play still blend in from the tap-to-start framing.
        if (++settle > 30) {
          ++seen.playFrames;
          auto& players = world->GetFilter<Inc<Player, Character, ViewHub::SceneView>>();
          auto& stairs = world->GetFilter<Inc<Stairs>>();
          if (players.Count() > 0) {
            const int id = players.Get2(0).Id;
            if (!OnScreen(*camera, RaceAi::PositionOf(players.Get3(0)))) ++seen.playerOff;
            for (int i : stairs.Iterate()) {
              const Stairs& s = stairs.Get1(i);
              const Engine::Transform* center = RaceAi::TransformOf(s.Center);
              if (s.Id != id || center == nullptr) continue;
              bool inside = true;
              for (const Engine::Vec3& d : {Engine::Vec3(s.Radius, 0, 0), Engine::Vec3(-s.Radius, 0, 0),
                                            Engine::Vec3(0, 0, s.Radius), Engine::Vec3(0, 0, -s.Radius)})
                inside = inside && OnScreen(*camera, center->Position() + d);
              if (!inside) ++seen.padOff;
            }
          }
        }
      } else {
        settle = 0;
      }
      bot(input);
    });
  });
  EXPECT_EQ(app.Run(), 0);
  return seen;
}

TEST(Framing, ThePlayersStaircaseAndThePlayerStayOnScreenThroughARoundOnEveryLevel) {
  Modules::RegisterGameTypes();
  const int levels = ShippedLevels();
  ASSERT_GT(levels, 0);
  for (int level = 0; level < levels; ++level) {
    const Seen seen = PlayOneRound(level);
    EXPECT_GT(seen.playFrames, 100) << "level index " << level << ": a round was played";
    EXPECT_EQ(seen.playerOff, 0) << "level index " << level;
    EXPECT_EQ(seen.padOff, 0) << "level index " << level << ": pad off screen in " << seen.padOff << " of "
                              << seen.playFrames << " frames";
  }
}

}  // namespace
}  // namespace Modules::Autoplay
