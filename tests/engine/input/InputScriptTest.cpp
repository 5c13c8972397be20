// Scripted pointer input: parsing, errors that name the line, and exact replays.
#include "engine/input/InputScript.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine;

// What the game can read in one frame. The defaulted == lets whole runs be compared as vectors.
struct Observed {
  bool Down, Held, Up;
  Vec2 Position;
  friend bool operator==(const Observed&, const Observed&) = default;
};

// Calls during after BeginFrame and before reading, so live input lands inside the frame it
// belongs to. A scripted run passes nothing, because the script supplies the input.
std::vector<Observed> RunFrames(Input& input, int frames, const std::function<void(Input&, int)>& during = {}) {
  std::vector<Observed> out;
  for (int f = 0; f < frames; ++f) {
    input.BeginFrame();
    if (during) during(input, f);
    out.push_back({input.PointerDown(), input.Pointer(), input.PointerUp(), input.PointerPosition()});
  }
  return out;
}

TEST(InputScriptTest, ScriptDrivesThePointerFrameByFrame) {
  std::string error;
  const auto script = InputScript::Parse(
      "# a drag and a tap\n"
      "screen 300 600\n"
      "1 10 20 down\n"
      "\n"
      "3 15.5 20 move   # drag right\n"
      "4 15.5 20 up\n"
      "6 1 1 down\n"
      "6 1 1 up\n",
      "drag.txt", error);
  ASSERT_TRUE(script) << error;
  Input input;
  input.SetScript(*script);
  EXPECT_EQ(input.ScreenWidth(), 300);
  EXPECT_EQ(input.ScreenHeight(), 600);
  // Frames without a line keep the last state: nothing happens in frame 0, and frame 2 is still
  // held at (10, 20). Frame 6 has a press and a release, so Down and Up are both true while Held
  // is already false.
  const std::vector<Observed> seen = RunFrames(input, 8);
  const std::vector<Observed> expected = {
      {false, false, false, {0, 0}},     {true, true, false, {10, 20}},     {false, true, false, {10, 20}},
      {false, true, false, {15.5f, 20}}, {false, false, true, {15.5f, 20}}, {false, false, false, {15.5f, 20}},
      {true, false, true, {1, 1}},       {false, false, false, {1, 1}},
  };
  EXPECT_EQ(seen, expected);
}

TEST(InputScriptTest, DeviceEventsAreIgnoredWhileScripted) {
  Input input;
  // An empty script is enough to switch the device events off.
  input.SetScript(InputScript{});
  input.BeginFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  input.HandleEvent(e);
  EXPECT_FALSE(input.Pointer());
}

TEST(InputScriptTest, BadLinesGiveAnErrorNamingTheLine) {
  struct Case {
    const char* Text;
    const char* Expected;  // start of the error
  };
  const Case cases[] = {
      {"0 1 2 down\nfive 1 2 up\n", "bad.txt:2: expected a frame number"},
      {"0 1 2 press\n", "bad.txt:1: expected down, move or up"},
      {"# c\n\n0 1 down\n", "bad.txt:3: expected '<frame> <x> <y>"},
      {"0 x 2 down\n", "bad.txt:1: expected x and y"},
      {"0 nan 2 down\n", "bad.txt:1: expected x and y"},
      {"-1 0 0 down\n", "bad.txt:1: expected a frame number"},
      {"5 0 0 down\n4 0 0 up\n", "bad.txt:2: frame 4 comes after frame 5"},
      {"screen 0 100\n", "bad.txt:1: expected 'screen"},
      {"0 0 0 down\nscreen 10 10\n", "bad.txt:2: 'screen' must come before"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.Text, "bad.txt", error)) << c.Text;
    // rfind with position 0 can match only at the very start, so this is a prefix test. The rest
    // of the message is left open.
    EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << "got: " << error;
  }
}

TEST(InputScriptTest, MissingFileIsAnError) {
  Tests::TempDir dir;
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir / "none.txt", error));
  // The message has to say which file could not be read.
  EXPECT_NE(error.find("none.txt"), std::string::npos);
}

TEST(InputScriptTest, RecordedLiveInputReplaysIdentically) {
  Tests::TempDir dir;
  InputRecorder recorder;
  Input live;
  live.SetRecorder(&recorder);
  live.SetScreen(540, 960, 1.0f);
  // Positions that do not print short in decimal, and several moves in a frame.
  auto play = [](Input& in, int f) {
    const float x = 100.0f / 3.0f + static_cast<float>(f) * 0.1f;
    if (f == 2 || f == 9) in.Apply(PointerAction::Down, {x, 7.7f});
    if (f > 2 && f < 7) {
      in.Apply(PointerAction::Move, {x, 1.0f / 7.0f});
      in.Apply(PointerAction::Move, {x + 1.0f, 2.0f / 7.0f});
    }
    // Frame 9 gets a press and a release, a tap inside one frame. The whole sequence is a press in
    // 2, moves in 3 to 6, a release in 7 and the tap in 9, with idle frames between and after.
    if (f == 7 || f == 9) in.Apply(PointerAction::Up, {x, 9.9f});
  };
  const std::vector<Observed> original = RunFrames(live, 12, play);

  std::string error;
  ASSERT_TRUE(recorder.Save(dir / "rec.txt", error)) << error;
  const auto script = InputScript::Load(dir / "rec.txt", error);
  ASSERT_TRUE(script) << error;
  // The screen size travels with the recording, so a replay does not depend on the window it runs
  // in.
  EXPECT_EQ(script->ScreenWidth, 540);

  // Each replay has a fresh Input but shares the parsed script, so playing a script must not use
  // it up. The comparison includes positions, so saving and loading must lose no digits.
  for (int run = 0; run < 2; ++run) {
    Input replay;
    replay.SetScript(*script);
    EXPECT_EQ(RunFrames(replay, 12), original) << "replay " << run;
  }
}

TEST(InputScriptTest, ScriptFramesCountFromWhenItIsSet) {
  std::string error;
  const auto script = InputScript::Parse("0 5 5 down\n", "s", error);
  ASSERT_TRUE(script);
  Input input;
  // Two frames pass before the script is set. Its frame 0 is the next one begun, the third of this
  // Input; counted from the start, the press would already have been missed.
  input.BeginFrame();
  input.BeginFrame();
  input.SetScript(*script);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerDown());
}

}  // namespace
