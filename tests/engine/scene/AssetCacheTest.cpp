/*
 * Checks a cache that turns a path into a shared asset by calling a loader, either its own default
 * or one passed with the request. The fixture's loader counts its calls, and the tests compare
 * that count with the pointers they get back to tell a cached answer from a fresh load. Null
 * results are paired with captured log messages, which show whether the cause was a wrong type, a
 * failed load, no loader or a path that needs itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/SettingsAsset.h"

namespace Tests {
namespace {

using namespace Engine;

struct PlankConfig : SettingsAsset {
  int MaxPlanks = 0;
};
struct BallConfig : SettingsAsset {};

struct AssetCacheTest : ::testing::Test {
  void SetUp() override {
    // Loads goes up before the path is examined, so failed attempts count too.
    Cache.SetLoader([this](const std::string& path) -> std::shared_ptr<Asset> {
      ++Loads;
      if (path.find("missing") != std::string::npos) {
        Log::Error("no such file: " + path);
        return nullptr;
      }
      auto config = std::make_shared<PlankConfig>();
      // The value is taken from the path's length, so an asset shows which path it was made for:
      // "settings/planks.json" has 20 characters.
      config->MaxPlanks = static_cast<int>(path.size());
      return config;
    });
  }
  AssetCache Cache;
  int Loads = 0;
};

TEST_F(AssetCacheTest, LoadsEachPathOnceAndSharesTheInstance) {
  std::shared_ptr<const PlankConfig> first = Cache.Load<PlankConfig>("settings/planks.json");
  std::shared_ptr<const PlankConfig> again = Cache.Load<PlankConfig>("settings/planks.json");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(Loads, 1);
  EXPECT_EQ(first->Path(), "settings/planks.json");
  EXPECT_EQ(first->Name(), "planks");
  EXPECT_EQ(first->MaxPlanks, 20);

  std::shared_ptr<const PlankConfig> other = Cache.Load<PlankConfig>("settings/stairs.json");
  EXPECT_NE(other, first);
  EXPECT_EQ(Loads, 2);
  EXPECT_TRUE(Cache.IsLoaded("settings/stairs.json"));
  EXPECT_EQ(Cache.Count(), 2u);
}

TEST_F(AssetCacheTest, WrongTypeAndFailedLoadsGiveNull) {
  Log::ScopedCapture capture;
  ASSERT_NE(Cache.Load<PlankConfig>("settings/planks.json"), nullptr);
  // The path is already cached as a PlankConfig, so asking for another type gives null without
  // running the loader again.
  EXPECT_EQ(Cache.Load<BallConfig>("settings/planks.json"), nullptr);
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "not a"));
  EXPECT_EQ(Loads, 1);

  EXPECT_EQ(Cache.Load<PlankConfig>("settings/missing.json"), nullptr);
  EXPECT_EQ(Cache.Load<PlankConfig>("settings/missing.json"), nullptr);
  EXPECT_EQ(Loads, 3);  // a failure is not remembered, so a fixed file loads later
  EXPECT_FALSE(Cache.IsLoaded("settings/missing.json"));
}

TEST_F(AssetCacheTest, ALoaderOfItsOwnOrNoneAtAll) {
  int ownLoads = 0;
  const AssetCache::Loader own = [&](const std::string&) -> std::shared_ptr<Asset> {
    ++ownLoads;
    return std::make_shared<BallConfig>();
  };
  // The loader passed in replaces the fixture's, whose count stays 0. The second request is
  // answered from the cache, so neither runs.
  EXPECT_NE(Cache.Load<BallConfig>("balls", own), nullptr);
  EXPECT_NE(Cache.Load<BallConfig>("balls", own), nullptr);
  EXPECT_EQ(ownLoads, 1);
  EXPECT_EQ(Loads, 0);

  AssetCache bare;
  Log::ScopedCapture capture;
  EXPECT_EQ(bare.Load<PlankConfig>("x"), nullptr);
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "no loader"));
}

TEST_F(AssetCacheTest, AnAssetThatNeedsItselfIsRefused) {
  Log::ScopedCapture capture;
  // The loader asks for the path that is still being loaded. The cache has to notice this and give
  // the inner call null, which makes the loader return null and the outer call fail too; otherwise
  // the two would call each other without end.
  const AssetCache::Loader loop = [&](const std::string& path) -> std::shared_ptr<Asset> {
    if (Cache.Load<PlankConfig>(path, *&loop) == nullptr) return nullptr;
    return std::make_shared<PlankConfig>();
  };
  EXPECT_EQ(Cache.Load<PlankConfig>("self", loop), nullptr);
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "refers to itself"));
}

}  // namespace
}  // namespace Tests
