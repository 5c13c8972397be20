// The start scene as a player first sees it: the real binary draws it offscreen
// and its screenshot is checked where the scene file puts the far haze, the
// track, the grass and the player.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Clock.h"
#include "engine/core/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Consent.h"
#include "game/game_flow/GameTypes.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

struct Outcome {
  int ExitCode = -1;
  std::string Output;
};

Outcome RunProgram(const std::string& arguments) {
  const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + RM_RUNGMARK_BIN + " " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.Output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A PNG as an Image (bottom row first, like screen points); empty when unreadable.
// The mean colour of the 7 x 7 pixels around a screen point, so one stray edge pixel does not decide.
Color AreaColor(const Image& image, const Vec3& screen) {
  Vec3 sum(0.0f);
  int count = 0;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
      if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) continue;
      const Color c = image.At(x, y);
      sum += Vec3(c.r, c.g, c.b);
      ++count;
    }
  }
  if (count == 0) return Color::Clear();
  sum /= static_cast<float>(count);
  return {sum.x, sum.y, sum.z, 1.0f};
}

std::string Describe(const Color& c) {
  std::ostringstream out;
  out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return out.str();
}

TEST(StartScene, TheProgramShowsHazeTrackGrassAndTheRedPlayer) {
  Tests::TempDir dir;
  const std::filesystem::path shot = dir / "start.png";
  // A player who has answered the privacy card before: the scene itself shows.
  std::filesystem::create_directories(dir / "data");
  Engine::PrefsStore::Open(dir / "data" / "prefs.db")->SetInt(Engine::Sdk::PrivacyConsent::PrefsKey, 1);
  const Outcome run =
      RunProgram("--data-dir " + (dir / "data").string() + " --screenshot " + shot.string() + " --at-frame 2");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output.find("error:"), std::string::npos) << run.Output;
  const Image image = LoadPng(shot);
  ASSERT_FALSE(image.IsEmpty()) << "no readable screenshot at " << shot;

  // Where things are comes from the scene file itself, read the way the program reads it.
  RegisterEngineTypes();
  Modules::RegisterGameTypes();  // the start scene holds the game's container and start-up
  auto content = std::make_shared<const ContentRoot>(RM_SOURCE_CONTENT_DIR);
  AssetCache cache;
  InstallContentAssets(content, cache);
  GameClock clock;
  Scene scene(clock);
  ASSERT_TRUE(BuildSceneFromFile(scene, *content, "scenes/start.json", cache));
  const std::vector<Camera*> cameras = scene.FindComponents<Camera>();
  ASSERT_EQ(cameras.size(), 1u);
  Camera& camera = *cameras.front();
  camera.SetPixelSize(image.Width, image.Height);
  const SceneObject* player = scene.FindObject("Player");
  ASSERT_NE(player, nullptr);
  const Vec3 feet = player->GetTransform().Position();
  // Animation clips drive the rig's parts by these names.
  for (const char* part : {"Body", "Head", "EyeL", "EyeR", "ArmL", "ArmR", "LegL", "LegR"}) {
    EXPECT_NE(player->Find(part), nullptr) << "the player has no " << part;
  }

  // The camera looks down the course, so the top of the frame is the far ground
  // melting into the sky-blue haze; a camera tipped far up would show the deep
  // sky there, one tipped down plain grass.
  const std::vector<RenderSettings*> settings = scene.FindComponents<RenderSettings>();
  ASSERT_EQ(settings.size(), 1u);
  const Color haze = settings.front()->FogColor;
  const Color top = AreaColor(image, {image.Width / 2.0f, image.Height - 4.0f, 0});
  EXPECT_LT(Math::Distance(Vec3(top.r, top.g, top.b), Vec3(haze.r, haze.g, haze.b)), 0.25f)
      << "top " << Describe(top) << ", haze " << Describe(haze);
  EXPECT_GT(top.b, top.r) << "top " << Describe(top);

  // The sandy track fills the bottom of the picture, in front of the player.
  const Color track = AreaColor(image, {image.Width / 2.0f, image.Height * 0.08f, 0});
  EXPECT_GT(track.r, 0.8f) << "track " << Describe(track);
  EXPECT_GT(track.r, track.b + 0.15f) << "track " << Describe(track);
  EXPECT_GT(track.g, track.b) << "track " << Describe(track);

  // Grass beside the track, halfway up the picture.
  const Vec3 grassAt = camera.WorldToScreenPoint({-4.4f, 0, 9.0f});
  const Color grass = AreaColor(image, grassAt);
  EXPECT_GT(grass.g, grass.r + 0.1f) << "grass " << Describe(grass) << " at " << grassAt.x << ", " << grassAt.y;
  EXPECT_GT(grass.g, grass.b + 0.1f) << "grass " << Describe(grass);

  // The player's middle: its red body behind the stack of red planks it carries.
  const Vec3 playerAt = camera.WorldToScreenPoint(feet + Vec3(0, 1.0f, 0));
  ASSERT_GT(playerAt.z, 0.0f) << "the player is behind the camera";
  ASSERT_TRUE(playerAt.x >= 0 && playerAt.y >= 0 && playerAt.x < image.Width && playerAt.y < image.Height)
      << "the player is out of the picture at " << playerAt.x << ", " << playerAt.y;
  const Color body = AreaColor(image, playerAt);
  EXPECT_GT(body.r, 0.6f) << "player " << Describe(body);
  EXPECT_GT(body.r, body.g * 1.4f) << "player " << Describe(body);
  EXPECT_GT(body.r, body.b * 1.4f) << "player " << Describe(body);
}

}  // namespace
TEST(StartScene, TheChosenRenderQualityIsUsedAndAMissingOneStopsTheProgram) {
  Tests::TempDir dir;
  const Outcome low = RunProgram("--data-dir " + (dir / "data").string() + " --quality low --frames 2");
  ASSERT_EQ(low.ExitCode, 0) << low.Output;
  EXPECT_NE(low.Output.find("render quality low (0x multisampling, 512 shadow map)"), std::string::npos) << low.Output;
  const Outcome missing = RunProgram("--data-dir " + (dir / "data").string() + " --quality ultra --frames 2");
  EXPECT_EQ(missing.ExitCode, 1) << missing.Output;
  EXPECT_NE(missing.Output.find("no render quality 'ultra'"), std::string::npos) << missing.Output;
}

}  // namespace Engine
