/*
 * Checks how the data folder is chosen and created: from XDG_DATA_HOME, from HOME, or from a
 * folder set by the program. The environment and the chosen folder are process-wide, so the
 * fixture saves both variables and undoes its changes after each test.
 */
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Saves an environment variable and puts it back.
class EnvGuard {
 public:
  // Keeps only the pointer, so the name must outlive the guard, as the literals used here do. An
  // unset variable leaves _saved empty, which differs from one set to an empty string.
  explicit EnvGuard(const char* name) : _name(name) {
    if (const char* value = std::getenv(name)) _saved = value;
  }
  // A variable that was not set must be removed again, not left as an empty string.
  ~EnvGuard() {
    if (_saved) {
      setenv(_name, _saved->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }
  void Set(const char* value) const {
    if (value != nullptr) {
      setenv(_name, value, 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _saved;
};

class PathsTest : public testing::Test {
 protected:
  // This body runs before the guards restore the environment. An empty path means no folder is
  // chosen.
  ~PathsTest() override { Paths::SetDataDir({}); }
  EnvGuard _xdg{"XDG_DATA_HOME"};
  EnvGuard _home{"HOME"};
};

TEST_F(PathsTest, DefaultDataDirFollowsTheEnvironment) {
  struct Case {
    const char* Xdg;
    const char* Home;
    const char* Expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/rungmark"},
      {nullptr, "/home/ann", "/home/ann/.local/share/rungmark"},
      {"", "/home/ann", "/home/ann/.local/share/rungmark"},
      {"relative/dir", "/home/ann", "/home/ann/.local/share/rungmark"},  // a relative XDG path is ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    _xdg.Set(c.Xdg);
    _home.Set(c.Home);
    EXPECT_EQ(std::filesystem::path(c.Expected), Paths::DefaultDataDir());
  }
}

TEST_F(PathsTest, DataDirIsTheDefaultUntilSetAndIsMadeWhenMissing) {
  Tests::TempDir dir;
  // The folder does not exist yet; DataDir has to create it together with its parents.
  _xdg.Set((dir.Path() / "xdg").c_str());
  auto byDefault = Paths::DataDir();
  ASSERT_TRUE(byDefault.has_value());
  EXPECT_EQ(dir.Path() / "xdg" / "rungmark", *byDefault);
  EXPECT_TRUE(std::filesystem::is_directory(*byDefault));

  Paths::SetDataDir(dir.Path() / "a" / "b");
  auto chosen = Paths::DataDir();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(dir.Path() / "a" / "b", *chosen);
  EXPECT_TRUE(std::filesystem::is_directory(*chosen));

  Paths::SetDataDir({});
  EXPECT_EQ(byDefault, Paths::DataDir());
}

TEST_F(PathsTest, AFolderThatCannotBeMadeIsReportedNotThrown) {
  Tests::TempDir dir;
  auto file = dir.Write("plain-file", "x");
  // The first path is itself a file and the second lies below one, so neither can become a folder.
  for (const auto& bad : {file, file / "below"}) {
    Paths::SetDataDir(bad);
    std::string error;
    EXPECT_FALSE(Paths::DataDir(&error).has_value());
    EXPECT_NE(std::string::npos, error.find(bad.string())) << error;
    EXPECT_FALSE(Paths::DataDir().has_value());
  }
}

}  // namespace
}  // namespace Engine
