// Parsed clips kept in the data folder: a hit is exactly the clip the text parses
// to, and anything else in the folder (another text, a torn or old file) is a miss.
#include "engine/anim/ClipCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/anim/AnimationFiles.h"
#include "engine/content/ContentRoot.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectSameClip(const AnimationClip& a, const AnimationClip& b, const std::string& file) {
  EXPECT_EQ(a.Name(), b.Name()) << file;
  EXPECT_EQ(std::memcmp(&a.Length, &b.Length, sizeof a.Length), 0) << file;
  EXPECT_EQ(a.Loop, b.Loop) << file;
  ASSERT_EQ(a.Tracks.size(), b.Tracks.size()) << file;
  for (size_t i = 0; i < a.Tracks.size(); ++i) {
    const AnimationTrack& x = a.Tracks[i];
    const AnimationTrack& y = b.Tracks[i];
    EXPECT_EQ(x.Path, y.Path) << file;
    EXPECT_EQ(x.Property, y.Property) << file;
    EXPECT_EQ(x.Component, y.Component) << file;
    EXPECT_EQ(x.Field, y.Field) << file;
    ASSERT_EQ(x.Keys.size(), y.Keys.size()) << file;
    EXPECT_EQ(std::memcmp(x.Keys.data(), y.Keys.data(), x.Keys.size() * sizeof(Keyframe)), 0) << file << " track " << i;
  }
}

struct ClipCacheTest : ::testing::Test {
  void TearDown() override { ClipCache::SetFolder(std::nullopt); }
  Tests::TempDir dir;
};

TEST_F(ClipCacheTest, EveryShippedClipComesBackBitForBit) {
  int clips = 0;
  std::set<std::string> seen;
  for (const auto& entry : std::filesystem::directory_iterator(ContentRoot::DefaultFolder() / "animations")) {
    const std::string file = entry.path().filename().string();
    if (file.find(".clip.json") == std::string::npos) continue;
    const std::string text = ReadText(entry.path());
    ContentErrors errors;
    ClipCache::SetFolder(std::nullopt);
    const auto parsed = ReadAnimationClip(text, file, errors);
    // UI fades name UI component types, which this program does not register.
    if (parsed == nullptr && errors.size() == 1 && errors[0].Message.find("no component type") != std::string::npos) {
      continue;
    }
    ASSERT_NE(parsed, nullptr) << file << ": " << (errors.empty() ? "" : errors[0].ToString());
    ClipCache::SetFolder(dir.Path());
    // Not kept yet, unless another file has the very same text (then it is the same clip).
    if (seen.insert(text).second) {
      EXPECT_EQ(ClipCache::Find(text), nullptr) << file;
    }
    ASSERT_NE(ReadAnimationClip(text, file, errors), nullptr);  // parses and keeps it
    const auto cached = ClipCache::Find(text);
    ASSERT_NE(cached, nullptr) << file;
    ExpectSameClip(*parsed, *cached, file);
    ++clips;
  }
  EXPECT_GT(clips, 5);
}

TEST_F(ClipCacheTest, AnotherTextATornFileOrNoFolderIsAMiss) {
  const std::string text =
      R"({"name": "wave", "length": 1, "loop": false, "tracks": [
           {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 90]]}]})";
  ContentErrors errors;
  ClipCache::SetFolder(dir.Path());
  ASSERT_NE(ReadAnimationClip(text, "wave.clip.json", errors), nullptr);
  ASSERT_NE(ClipCache::Find(text), nullptr);
  EXPECT_EQ(ClipCache::Find(text + " "), nullptr);  // one byte more is another clip

  // Torn files, cut at every few bytes, are misses; parsing again mends the file.
  std::filesystem::path file;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) file = entry.path();
  const std::string whole = ReadText(file);
  for (size_t cut = 0; cut < whole.size(); cut += 7) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    EXPECT_EQ(ClipCache::Find(text), nullptr) << "cut at " << cut;
  }
  ASSERT_NE(ReadAnimationClip(text, "wave.clip.json", errors), nullptr);
  EXPECT_NE(ClipCache::Find(text), nullptr);
  EXPECT_TRUE(errors.empty());

  ClipCache::SetFolder(std::nullopt);
  EXPECT_EQ(ClipCache::Find(text), nullptr);
}

TEST_F(ClipCacheTest, AKeptClipWhoseComponentThisRunLacksIsReadAgainWithItsError) {
  // Kept by a run that knew the type (the file is what that run wrote) ...
  const std::string text = R"({"length": 1, "tracks": [
      {"property": "float", "component": "RungmarkNoSuchType", "field": "Alpha", "keys": [[0, 1]]}]})";
  AnimationClip clip;
  AnimationTrack track;
  track.Property = TrackProperty::Float;
  track.Component = "RungmarkNoSuchType";
  track.Field = "Alpha";
  track.Keys.push_back({0.0f, Vec4(1.0f, 0.0f, 0.0f, 0.0f)});
  clip.Tracks.push_back(track);
  ClipCache::SetFolder(dir.Path());
  ClipCache::Store(text, clip);
  ASSERT_NE(ClipCache::Find(text), nullptr);
  // ... this one does not: the clip is parsed and the error reported.
  ContentErrors errors;
  EXPECT_EQ(ReadAnimationClip(text, "fade.clip.json", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Message.find("no component type \"RungmarkNoSuchType\""), std::string::npos);
}

TEST_F(ClipCacheTest, AClipWithErrorsIsNeverKept) {
  const std::string text = R"({"name": "bad", "length": -1, "tracks": []})";
  ClipCache::SetFolder(dir.Path());
  ContentErrors errors;
  EXPECT_EQ(ReadAnimationClip(text, "bad.clip.json", errors), nullptr);
  EXPECT_FALSE(errors.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // Asked again, it reports the same errors rather than a cached silence.
  ContentErrors again;
  EXPECT_EQ(ReadAnimationClip(text, "bad.clip.json", again), nullptr);
  EXPECT_EQ(again.size(), errors.size());
}

}  // namespace
}  // namespace Engine
