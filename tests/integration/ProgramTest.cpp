// The whole program, headless: a scene from content runs frame after frame with
// its components' callbacks in order, and the real binary handles its command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Shared by all probes, so it shows the order of calls across objects. It outlives the application
// and therefore also holds the callbacks of the teardown.
std::vector<std::string> g_calls;

// Writes every callback it receives, tagged with its Label, to g_calls.
class CallbackProbe final : public SceneComponent {
 public:
  std::string Label;
  int StopAfterUpdates = 0;  // asks the program to quit after this many updates (0: never)
  static void Describe(FieldList<CallbackProbe>& f) {
    // These names are the keys that the scene JSON in the tests uses, so renaming one means
    // changing those scenes too.
    f.Field("Label", &CallbackProbe::Label);
    f.Field("StopAfterUpdates", &CallbackProbe::StopAfterUpdates);
  }

 protected:
  void Awake() override { g_calls.push_back(Label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(Label + ".OnEnable"); }
  void Start() override { g_calls.push_back(Label + ".Start"); }
  void Update() override {
    g_calls.push_back(Label + ".Update");
    // With StopAfterUpdates at 0 the && stops early and nothing is counted. With 2, the second
    // update is logged first and then asks to quit, and the equality makes that request only once.
    if (StopAfterUpdates > 0 && ++_updates == StopAfterUpdates) Application::Current()->RequestQuit(0);
  }
  void OnCollisionEnter(const Collision&) override { g_calls.push_back(Label + ".OnCollisionEnter"); }
  void OnDisable() override { g_calls.push_back(Label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(Label + ".OnDestroy"); }

 private:
  int _updates = 0;
};

// The list holds a single scene, so every test decides what the program starts with by writing
// scenes/first.json.
const char* kScenes = R"({"scenes": ["scenes/first.json"]})";

// GoogleTest builds a new fixture for each test, so the content and data folders start out fresh,
// while g_calls is global and must be cleared by hand.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentTypes().Register<CallbackProbe>("CallbackProbe");
    g_calls.clear();
    _content.Write("project/scenes.json", kScenes);
  }

  // Takes a copy of the options and overwrites the folders, the seed and the headless flag; the
  // frame count and report file stay as the test set them. The application is destroyed before Run
  // returns, so its teardown is already in g_calls when the test looks.
  int Run(ProgramOptions options) {
    options.Headless = true;
    options.ContentDir = _content.Path();
    options.DataDir = _data.Path();
    options.Seed = 1;
    Application app(options);
    return app.Run();
  }

  Tests::TempDir _content;
  Tests::TempDir _data;
};

TEST_F(ProgramRun, SceneZeroRunsItsCallbacksInOrderForTheGivenFrames) {
  _content.Write("scenes/first.json", R"({"objects": [
    {"name": "A", "components": [{"type": "CallbackProbe", "Label": "a"}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "CallbackProbe", "Label": "sleeper"}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "CallbackProbe", "Label": "c"}]}]}
  ]})");
  ProgramOptions options;
  options.Frames = 3;
  ASSERT_EQ(Run(options), 0);
  // Every new component starts before the first update of the frame; the inactive
  // object's component never wakes.
  const std::vector<std::string> expected = {
      "a.Awake",  "a.OnEnable", "c.Awake",  "c.OnEnable", "a.Start",     "c.Start",     "a.Update",    "c.Update",
      "a.Update", "c.Update",   "a.Update", "c.Update",   "a.OnDisable", "a.OnDestroy", "c.OnDisable", "c.OnDestroy"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(ProgramRun, PhysicsStepsInTheLoopAndReportsALandingOnce) {
  _content.Write("scenes/first.json", R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "Size": [10, 1, 10]}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody", "Mass": 2}, {"type": "BoxCollider"}, {"type": "CallbackProbe", "Label": "crate"}]}
  ]})");
  ProgramOptions options;
  options.Frames = 120;
  ASSERT_EQ(Run(options), 0);
  // The crate stays in contact with the ground after it lands, so a count of 1 also shows that
  // lasting contact is not reported as a new collision in each step.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "crate.OnCollisionEnter"), 1);
}

TEST_F(ProgramRun, AComponentCanStopTheProgram) {
  _content.Write("scenes/first.json",
                 R"({"objects": [{"name": "A", "components": [{"type": "CallbackProbe", "Label": "a",
                     "StopAfterUpdates": 2}]}]})");
  // No frame count is set here, so it is the probe's request that ends the run. The exact count of
  // 2 shows that no further update follows it.
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Update"), 2);
}

TEST_F(ProgramRun, ABrokenStartSceneFailsWithTheErrorLogged) {
  _content.Write("scenes/first.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  Log::ScopedCapture capture;
  ProgramOptions options;
  options.Frames = 2;
  EXPECT_EQ(Run(options), 1);
  // The message has to give the file and the JSON path of the component, with indices counted from
  // 0.
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "scenes/first.json:/objects/0/components/0"));
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ProgramRun, TheReportHoldsFramesAndTimings) {
  _content.Write("scenes/first.json", R"({"objects": [{"name": "A"}]})");
  ProgramOptions options;
  options.Frames = 10;
  options.ReportFile = _data / "report.json";
  ASSERT_EQ(Run(options), 0);
  // Read only after Run has returned, when the application is gone and the report is complete.
  std::ifstream in(*options.ReportFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"frames\":10"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"frame_simulation_us\":{\"median\":"), std::string::npos) << text.str();
}

// The real binary, as a player or CI starts it.
struct Result {
  // The program's exit status, or -1 if it could not be started or did not exit normally.
  int ExitCode;
  std::string Output;
};

// The command goes through the shell, so arguments are split at spaces and a prefix must end with
// one. Error output is merged into the same pipe, which lets the tests search a single text for
// log lines and messages.
Result RunBinary(const std::string& arguments, const std::string& prefix = "") {
  std::string command = prefix + std::string(RM_RUNGMARK_BIN) + " " + arguments + " 2>&1";
  std::array<char, 4096> buffer{};
  Result result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.Output.append(buffer.data(), n);
  // The loop above reads to the end of the output first, so the program cannot block on a full
  // pipe. pclose then waits for it and returns its status.
  int status = pclose(pipe);
  // WEXITSTATUS has a meaning only after a normal exit. Any other end becomes -1, which no real
  // exit status can equal, so it fails every check on the code.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(ProgramBinary, RunsHeadlessForSomeFramesAndExitsCleanly) {
  Tests::TempDir data;
  Result r = RunBinary("--headless --frames 30 --seed 3 --data-dir " + data.Path().string());
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_TRUE(std::filesystem::exists(data / "prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(data / "rungmark.log"));
}

TEST(ProgramBinary, AutoplayedRoundsEndTheRunAndAreSummarised) {
  Tests::TempDir data;
  const std::filesystem::path report = data / "report.json";
  // No frame limit is given, so the run has to end by itself after its two rounds. The report lies
  // beside the data folder "d", not in it.
  Result r = RunBinary("--headless --autoplay --rounds 2 --seed 4 --data-dir " + (data / "d").string() + " --report " +
                       report.string());
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_NE(r.Output.find("Run: 2 rounds finished"), std::string::npos) << r.Output;
  std::ifstream in(report);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* key : {"\"rounds\":2", "\"completed\":", "\"failed\":", "\"levels\":[", "\"round_results\":[",
                          "\"winner\":", "\"entities\":{\"peak\":", "\"frame_simulation_us\":{\"median\":"})
    EXPECT_NE(text.find(key), std::string::npos)
        << key << " in " << text;  // Frame times per level as well: a fresh store starts on the first level.
  // The same key may occur elsewhere in the report, so the search for the levels list starts at
  // the timings.
  const size_t timings = text.find("\"frame_simulation_us\":");
  ASSERT_NE(timings, std::string::npos);
  // Both searches start at the same place, so equal positions mean that the first levels list from
  // there on opens with the entry of level 0.
  EXPECT_EQ(text.find("\"levels\":[{\"level\":0,\"frames\":", timings), text.find("\"levels\":", timings)) << text;
}

TEST(ProgramBinary, AnAutoplayedRunOnALevelThatCannotLoadFailsAndTheLogStaysSmall) {
  Tests::TempDir data;
  const auto content = data / "content";
  // The test damages a copy, so the source content stays whole for the other tests.
  std::filesystem::copy(RM_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  // Keeping only the first 200 bytes cuts the JSON off in the middle, so the file exists but
  // cannot be parsed.
  std::filesystem::resize_file(content / "levels/level_01.json", 200);
  Result r = RunBinary("--headless --autoplay --rounds 2 --frames 3000 --seed 4 --content " + content.string() +
                       " --data-dir " + (data / "d").string());
  EXPECT_EQ(r.ExitCode, 1) << r.Output;
  EXPECT_NE(r.Output.find("Run: the level \"levels/level_01.json\" cannot be loaded"), std::string::npos) << r.Output;
  // Guards against an error repeated in every frame: even 2 bytes a frame would come to 6000 over
  // 3000 frames.
  EXPECT_LT(r.Output.size(), 4000u) << r.Output;
}

// The start scene asks for the game scene; content it cannot make stops the run.
TEST(ProgramBinary, AGameSceneThatCannotBeMadeStopsTheRunWithItsError) {
  // File is relative to the content folder, Text replaces what is in it, and Error is the message
  // the output must contain.
  struct Case {
    const char* File;
    const char* Text;
    const char* Error;
  };
  // One case is malformed JSON, the other is well-formed but names an unknown type, so both the
  // parser's and the loader's errors are covered.
  const Case cases[] = {
      {"scenes/game.json", R"({"objects": [)", "scenes/game.json: malformed JSON"},
      {"settings/player.json", R"({"type": "NoSuchConfig", "Speed": 6.5})",
       "settings/player.json:/type: unknown settings type \"NoSuchConfig\""},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder and copy, so the damage of one does not reach the next.
    Tests::TempDir data;
    const auto content = data / "content";
    std::filesystem::copy(RM_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    data.Write(std::string("content/") + c.File, c.Text);
    Result r = RunBinary("--headless --autoplay --rounds 1 --frames 2000 --seed 4 --content " + content.string() +
                         " --data-dir " + (data / "d").string());
    EXPECT_EQ(r.ExitCode, 1) << c.File << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.Error), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("the game cannot go on"), std::string::npos) << r.Output;
    // The exit code alone would not show when the run ended; the missing message shows that it did
    // not go on to the frame limit.
    EXPECT_EQ(r.Output.find("stopped after 2000 frames"), std::string::npos) << "stopped at once, not at the limit";
  }
}

TEST(ProgramBinary, AReportThatCannotBeWrittenWholeFailsTheRun) {
  Tests::TempDir data;
  struct Case {
    std::string Report;
    const char* Error;
  };
  // On Linux /dev/full can be opened but every write to it fails for lack of space, so this error
  // appears only while writing. The other two paths are unusable in themselves: a folder, and a
  // file whose folder is missing.
  const Case cases[] = {
      {"/dev/full", "could not write the report to /dev/full"},
      {data.Path().string(), "is a folder"},
      {(data / "missing/report.json").string(), "is in a folder that does not exist"},
  };
  for (const Case& c : cases) {
    // All three runs share one data folder, so the report path is the only thing that differs
    // between them.
    Result r =
        RunBinary("--headless --frames 5 --seed 3 --data-dir " + (data / "d").string() + " --report " + c.Report);
    EXPECT_EQ(r.ExitCode, 1) << c.Report << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.Error), std::string::npos) << r.Output;
  }
}

TEST(ProgramBinary, ADataFolderThatIsAFileIsNamedSoAndTheGameGoesOn) {
  Tests::TempDir data;
  // The path of an ordinary file is then given as the data folder, so nothing can be created below
  // it.
  const auto file = data.Write("plain-file", "x");
  Result r = RunBinary("--headless --frames 30 --seed 3 --data-dir " + file.string());
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_NE(r.Output.find("the data folder " + file.string() + " is a file, not a folder"), std::string::npos)
      << r.Output;
  // Going on without a folder must not mean that the game reaches for a store that was never set
  // up, which this message would show.
  EXPECT_EQ(r.Output.find("used before the program opened it"), std::string::npos) << r.Output;
}

// A write-protected store is refused at the start, with one error, like an
// unwritable folder, instead of failing every flush. Root writes through file
// modes, so as root the game runs as "nobody".
TEST(ProgramBinary, AReadOnlyStoreIsOneErrorAndTheGameGoesOnInMemory) {
  Tests::TempDir data;
  const auto dir = data / "d";
  // A normal first run creates the store and the log, so the second run meets existing files.
  ASSERT_EQ(RunBinary("--headless --frames 5 --seed 3 --data-dir " + dir.string()).ExitCode, 0);
  // As root, the files belong to another user than the one of the second run. Both folders and the
  // log are opened to everyone, so that the store is the only thing that cannot be written.
  std::filesystem::permissions(data.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  std::filesystem::permissions(dir / "rungmark.log", std::filesystem::perms::all);
  std::filesystem::permissions(dir / "prefs.db", std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
  // Changing the user needs root, so other users run the program directly. Clearing the groups
  // keeps root's supplementary groups from granting access, and the trailing space separates the
  // prefix from the program.
  const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  Result r = RunBinary("--headless --autoplay --rounds 1 --seed 4 --data-dir " + dir.string(), asUser);
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_NE(r.Output.find("cannot use the store " + (dir / "prefs.db").string() + " (the file is read-only)"),
            std::string::npos)
      << r.Output;
  // Together with the check above this pins down the single error: the store is refused when it is
  // opened, and no later write is tried and reported.
  EXPECT_EQ(r.Output.find("cannot write to"), std::string::npos) << r.Output;
}

TEST(ProgramBinary, ValidateReadsModelsAsTheRendererWould) {
  Tests::TempDir data;
  const auto content = data / "content";
  std::filesystem::copy(RM_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  // Every line is well-formed, but the face refers to vertex 9 and the file has only two. Just
  // reading the lines would not find that; the indices have to be checked as well.
  data.Write("content/models/tree.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n");
  Result r = RunBinary("--validate --content " + content.string());
  EXPECT_EQ(r.ExitCode, 1) << r.Output;
  EXPECT_NE(r.Output.find("models/tree.obj"), std::string::npos) << r.Output;
}

TEST(ProgramBinary, RefusesBadOptionsWithUsage) {
  // The cases are an unknown option, a missing value, a value that is no number, a negative seed
  // and a stray argument. Exit code 2 sets them apart from a run that fails, which returns 1.
  for (const char* args : {"--frame 3", "--frames", "--frames zero", "--seed -1", "stray"}) {
    Result r = RunBinary(args);
    EXPECT_EQ(r.ExitCode, 2) << args << "\n" << r.Output;
    EXPECT_NE(r.Output.find("usage: rungmark"), std::string::npos) << args;
  }
}

TEST(ProgramBinary, AScriptedInputRunsAndABrokenOneStopsWithItsLine) {
  Tests::TempDir data;
  auto good = data.Write("good.txt", "screen 540 960\n0 270 300 down\n3 280 420 move\n6 280 420 up\n");
  Result r = RunBinary("--headless --frames 10 --input " + good.string() + " --data-dir " + data.Path().string());
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  auto bad = data.Write("bad.txt", "0 270 300 down\n1 nowhere\n");
  r = RunBinary("--headless --frames 10 --input " + bad.string() + " --data-dir " + data.Path().string());
  EXPECT_EQ(r.ExitCode, 1) << r.Output;
  EXPECT_NE(r.Output.find("bad.txt:2:"), std::string::npos) << r.Output;
}

TEST(ProgramBinary, ValidatesTheShippedContent) {
  // Other tests copy this content and damage one part of it, so their expected errors rely on it
  // being valid to begin with.
  Result r = RunBinary(std::string("--validate --content ") + RM_SOURCE_CONTENT_DIR);
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
}

TEST(ProgramBinary, ValidateListsEveryProblemWithFileAndPointer) {
  Tests::TempDir content;
  std::filesystem::copy(RM_SOURCE_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  // The three files fail in different ways: an unknown layer, an unknown component type and text
  // that is not JSON. Each must be reported without ending the validation.
  content.Write("scenes/start.json", R"({"objects": [{"name": "A", "layer": "NoSuchLayer"}]})");
  content.Write("prefabs/broken.json", R"({"name": "B", "components": [{"type": "Nope"}]})");
  content.Write("settings/bad.json", "{ not json");
  Result r = RunBinary("--validate --content " + content.Path().string());
  EXPECT_EQ(r.ExitCode, 1) << r.Output;
  EXPECT_NE(r.Output.find("scenes/start.json:/objects/0/layer"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("prefabs/broken.json:/components/0"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("settings/bad.json"), std::string::npos) << r.Output;
  // The exact number shows that each broken file counts once and that the rest of the copied
  // content adds nothing.
  EXPECT_NE(r.Output.find("3 problems"), std::string::npos) << r.Output;
}

}  // namespace
}  // namespace Engine
