// Designer value tables: growth past the table, text parsing, ranged mapping.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "game/utils/MappingRange.h"
#include "game/utils/NumberText.h"
#include "game/utils/UpgradableValue.h"
#include "game/utils/UpgradableVector.h"

using Engine::Vec3;
using Modules::Upgradables::Data::UpgradableValue;
using Modules::Upgradables::Data::UpgradableVector;
using Modules::Utils::Data::MappingRange;
using Modules::Utils::Data::MappingRangeEntry;
using Modules::Utils::Data::ParseNumber;

// Pins down the arithmetic and edge cases of the value tables on plain objects, without scene or
// content files. Scalar and vector tables are filled directly or parsed from text, then read by
// level or compared whole. Mapping ranges are selected by input and interpolated. Bad input is
// expected to give a false result, a logged error or an empty optional, so several tests capture
// the log before they touch a table.
TEST(ValueTablesTest, UpgradableValueGrowsByTheRatePastTheTable) {
  UpgradableValue value;
  value.SetValues({10, 15, 20});
  value.SetValueIncreaseRate(1.5f);
  // Levels 0 to 2 come straight from the table; after that the last entry is multiplied once per
  // extra level: 20 * 1.5 = 30, then 45, then 67.5.
  const float expected[] = {10, 15, 20, 30, 45, 67.5f};
  for (int level = 0; level < 6; ++level) EXPECT_FLOAT_EQ(value.Value(level), expected[level]) << level;
}

TEST(ValueTablesTest, UpgradableVectorGrowsPerComponent) {
  UpgradableVector vector;
  vector.SetValues({{1, 2, 3}, {2, 4, 6}});
  vector.SetValueIncreaseRate({2, 1, 0.5f});
  EXPECT_EQ(vector.Value(1), Vec3(2, 4, 6));
  // Each component has its own rate: 2 * 2 = 4, 4 * 1 = 4, 6 * 0.5 = 3. The next level multiplies
  // again, which gives 8, 4 and 1.5.
  EXPECT_EQ(vector.Value(2), Vec3(4, 4, 3));
  EXPECT_EQ(vector.Value(3), Vec3(8, 4, 1.5f));
}

TEST(ValueTablesTest, NumbersUseCommaDecimalsAndPointGroups) {
  struct Case {
    const char* Text;
    std::optional<float> Value;
  };
  // Points are dropped rather than read as decimals, so "1.2.3" is 123 and "1.5," is 15. A leading
  // comma is accepted but a leading point is not. The whole text must parse, which rules out "1x"
  // and "1e", and "1e99" fails because it does not fit a float.
  const Case cases[] = {
      {"1,5", 1.5f},          {"2", 2.0f},
      {"3,25", 3.25f},        {"2.000,5", 2000.5f},
      {"-4", -4.0f},          {"+7,5", 7.5f},
      {"1,5e2", 150.0f},      {"2E-1", 0.2f},
      {",5", 0.5f},           {"1.2.3", 123.0f},
      {"", std::nullopt},     {"1.5,", 15.0f},
      {"abc", std::nullopt},  {"1,2,3", std::nullopt},
      {".5", std::nullopt},   {"1e", std::nullopt},
      {"-", std::nullopt},    {"1x", std::nullopt},
      {"1e99", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<float> got = ParseNumber(c.Text);
    // This has to be an ASSERT: if the two disagreed, the code below could dereference an empty
    // optional.
    ASSERT_EQ(got.has_value(), c.Value.has_value()) << '"' << c.Text << '"';
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.Value) << '"' << c.Text << '"';
    }
  }
}

TEST(ValueTablesTest, ValuesFromStringFillsTheTableOrStopsAtABadPiece) {
  Engine::Log::ScopedCapture log;
  UpgradableValue value;
  value._valuesRange = "1,5 2 3,25";
  EXPECT_TRUE(value.ValuesFromString());
  EXPECT_EQ(value.Values(), (std::vector<float>{1.5f, 2.0f, 3.25f}));

  value._valuesRange = "2.000,5";
  EXPECT_TRUE(value.ValuesFromString());
  EXPECT_EQ(value.Values(), (std::vector<float>{2000.5f}));

  // Two blanks in a row make an empty piece: pieces before it are kept, zeros after.
  value._valuesRange = "1  2";
  EXPECT_FALSE(value.ValuesFromString());
  // The text splits into "1", an empty piece and "2", so the table already has three entries when
  // parsing stops at the second. The "2" is never stored.
  EXPECT_EQ(value.Values(), (std::vector<float>{1.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "is not a number"));

  value._valuesRange = "4\t5\n6";  // every white-space character separates
  EXPECT_TRUE(value.ValuesFromString());
  EXPECT_EQ(value.Values(), (std::vector<float>{4.0f, 5.0f, 6.0f}));
}

TEST(ValueTablesTest, VectorTableRepeatsTheShorterListAndKeepsTheOldTableOnFailure) {
  Engine::Log::ScopedCapture log;
  UpgradableVector vector;
  vector._YValuesRange = "1 2 3";
  vector._ZValuesRange = "5";
  ASSERT_TRUE(vector.ValuesFromString());
  // Z has one number for three rows, so 5 is repeated. X was given no text and stays 0 in every
  // row.
  EXPECT_EQ(vector.Values(), (std::vector<Vec3>{{0, 1, 5}, {0, 2, 5}, {0, 3, 5}}));

  vector._ZValuesRange = "5 x";
  EXPECT_FALSE(vector.ValuesFromString());
  // Unlike the scalar table, which keeps the pieces read before the bad one, a failed vector parse
  // leaves the previous rows untouched.
  EXPECT_EQ(vector.Values(), (std::vector<Vec3>{{0, 1, 5}, {0, 2, 5}, {0, 3, 5}}));
}

TEST(ValueTablesTest, AddAndDeleteEditTheTable) {
  Engine::Log::ScopedCapture log;
  UpgradableValue value;
  value.SetValues({1, 2});
  value.AddValue(3);
  // DeleteValue takes an index, not a value: removing entry 0 from {1, 2, 3} leaves {2, 3}.
  value.DeleteValue(0);
  EXPECT_EQ(value.Values(), (std::vector<float>{2, 3}));
  value.DeleteValue(5);  // out of range: logged, nothing removed
  EXPECT_EQ(value.Values(), (std::vector<float>{2, 3}));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "no entry 5"));
  value.SetValues({});
  EXPECT_FLOAT_EQ(value.Value(0), 0.0f);  // an empty table is bad content, not a crash
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "the table is empty"));
}

TEST(ValueTablesTest, MappingRangeSelectsTheLastRangeStrictlyBelowTheInput) {
  MappingRange mapping;
  // Added out of order: the table keeps itself sorted by Min.
  mapping.AddEntry({"c", 20, 30, 2000, 3000});
  mapping.AddEntry({"a", 0, 10, 0, 100});
  mapping.AddEntry({"b", 10, 20, 100, 200});
  const auto entries = mapping.GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Id, "a");
  EXPECT_EQ(entries[2].Id, "c");

  struct Case {
    float Input;
    const char* Range;
    float Output;
  };
  // An input of exactly 10 is not above b's Min, so "a" answers with its top value, 100. At 10.01
  // "b" takes over: 100 + 0.01 / 10 * 100 = 100.1.
  const Case cases[] = {
      {10.0f, "a", 100.0f},   // the comparison is strict
      {10.01f, "b", 100.1f},  //
      {-5.0f, "a", 0.0f},     // below everything: the first range, clamped to its MinValue
      {25.0f, "c", 2500.0f},  //
      {99.0f, "c", 3000.0f},  // clamped to the last range's Max
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapping.GetRange(c.Input).Id, c.Range) << c.Input;
    EXPECT_NEAR(mapping.GetRangedValue(c.Input), c.Output, 1e-3f) << c.Input;
  }

  // The index refers to the sorted order, so this removes "a" although "c" was added first. The
  // input 5 then lies below both remaining ranges and falls back to the first, "b".
  mapping.DeleteEntry(0);
  EXPECT_EQ(mapping.GetRange(5.0f).Id, "b");
}

TEST(ValueTablesTest, RangeEntryMapsLinearlyAndClamps) {
  const MappingRangeEntry entry{"e", 0, 10, 100, 200};
  // A quarter of the way from 0 to 10 gives a quarter of the way from 100 to 200. Inputs outside
  // the range return the nearer end value.
  EXPECT_FLOAT_EQ(entry.GetRangedValue(2.5f), 125.0f);
  EXPECT_FLOAT_EQ(entry.GetRangedValue(12.0f), 200.0f);
  EXPECT_FLOAT_EQ(entry.GetRangedValue(-1.0f), 100.0f);
}

TEST(ValueTablesTest, EqualMinsKeepTheirInsertionOrder) {
  MappingRange mapping;
  mapping.AddEntry({"first", 0, 10, 0, 1});
  mapping.AddEntry({"second", 0, 5, 0, 1});
  // Both start below 1: the later stored one answers.
  EXPECT_EQ(mapping.GetRange(1.0f).Id, "second");
  // Sorting must not swap entries with equal Min, because the stored order decides which of them
  // answers.
  EXPECT_EQ(mapping.GetEntries()[0].Id, "first");
}
