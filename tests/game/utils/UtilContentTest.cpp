// The utility types as designers write them: registered once (twice is harmless)
// and read from content files.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "game/utils/MappingRange.h"
#include "game/utils/UpgradableValue.h"
#include "game/utils/UtilTypes.h"
#include "tests/support/TempDir.h"

// Writes two settings files into a temporary folder, reads them back through the content root and
// casts the results to their concrete types. The types must be registered before the first read,
// since the "type" field picks the class to build.
TEST(UtilContentTest, ValueTablesLoadFromSettingsFiles) {
  Modules::RegisterUtilTypes();
  Modules::RegisterUtilTypes();
  Tests::TempDir dir;
  dir.Write("settings/speed.json",
            R"({"type": "UpgradableValue", "_values": [10, 15, 20], "_valueIncreaseRate": 1.5,
                "_valuesRange": "1,5 2"})");
  dir.Write("settings/mapping.json",
            R"({"type": "MappingRange", "_entryIds": ["low", "high"], "_entryMins": [0, 10], "_entryMaxs": [10, 20],
                "_entryMinValues": [0, 100], "_entryMaxValues": [100, 300]})");
  const Engine::ContentRoot content(dir.Path());
  Engine::ContentErrors errors;
  auto speed = std::dynamic_pointer_cast<Modules::Upgradables::Data::UpgradableValue>(
      Engine::ReadSettingsFile(content, "settings/speed.json", errors));
  auto mapping = std::dynamic_pointer_cast<Modules::Utils::Data::MappingRange>(
      Engine::ReadSettingsFile(content, "settings/mapping.json", errors));
  ASSERT_NE(speed, nullptr);
  ASSERT_NE(mapping, nullptr);
  // Level 4 is two steps past the last entry, 20, so the rate applies twice: 20 * 1.5 * 1.5 = 45.
  EXPECT_FLOAT_EQ(speed->Value(4), 45.0f);
  EXPECT_TRUE(speed->ValuesFromString());
  // ValuesFromString replaced the loaded table with {1.5, 2}, so entry 1 is now 2 instead of 15.
  EXPECT_FLOAT_EQ(speed->Value(1), 2.0f);
  EXPECT_EQ(mapping->GetRange(15.0f).Id, "high");
  // 15 is halfway through "high" (10 to 20), so the result is halfway from 100 to 300.
  EXPECT_FLOAT_EQ(mapping->GetRangedValue(15.0f), 200.0f);
}
