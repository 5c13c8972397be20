// The baked glyph atlas kept between runs: a second load reads it back exactly,
// and a damaged or stale file is baked again and replaced.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/TextFont.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using Engine::TextFont;

std::unique_ptr<TextFont> LoadWith(const std::filesystem::path& cache, const std::filesystem::path& bold) {
  std::string error;
  auto font = TextFont::Load(TextFont::DefaultRegularPath(), bold, &error, &cache);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

void ExpectSameFont(const TextFont& a, const TextFont& b) {
  EXPECT_EQ(a.Atlas(), b.Atlas());
  EXPECT_EQ(a.AtlasHeight(), b.AtlasHeight());
  EXPECT_EQ(a.LineHeight(), b.LineHeight());
  EXPECT_EQ(a.SolidUv(), b.SolidUv());
  for (uint32_t c : {uint32_t{'A'}, uint32_t{'g'}, 0xE9u, 0x20ACu, 0x1F600u}) {
    for (bool bold : {false, true}) {
      const auto& x = a.Glyph(c, bold);
      const auto& y = b.Glyph(c, bold);
      EXPECT_EQ(x.Advance, y.Advance) << c;
      EXPECT_EQ(x.U0, y.U0) << c;
      EXPECT_EQ(x.V1, y.V1) << c;
      EXPECT_EQ(x.Y0, y.Y0) << c;
      EXPECT_EQ(x.HasBitmap, y.HasBitmap) << c;
    }
  }
}

TEST(GlyphCache, ASecondLoadReadsTheSameAtlasBack) {
  TempDir dir;
  const auto cache = dir / "cache" / "glyph_atlas.bin";
  auto baked = LoadWith(cache, TextFont::DefaultBoldPath());
  ASSERT_NE(baked, nullptr);
  EXPECT_FALSE(baked->FromCache());
  ASSERT_TRUE(std::filesystem::exists(cache));
  auto cached = LoadWith(cache, TextFont::DefaultBoldPath());
  ASSERT_NE(cached, nullptr);
  EXPECT_TRUE(cached->FromCache());
  ExpectSameFont(*baked, *cached);
  EXPECT_EQ(cached->Kerning('A', 'V', false), baked->Kerning('A', 'V', false));
}

TEST(GlyphCache, ADamagedOrStaleFileIsBakedAgainAndReplaced) {
  TempDir dir;
  const auto cache = dir / "glyph_atlas.bin";
  auto reference = LoadWith(cache, TextFont::DefaultBoldPath());
  ASSERT_NE(reference, nullptr);
  const auto size = std::filesystem::file_size(cache);
  // Cut short, as a run killed while writing it would if it were written in place.
  std::filesystem::resize_file(cache, size / 2);
  auto fromDamaged = LoadWith(cache, TextFont::DefaultBoldPath());
  ASSERT_NE(fromDamaged, nullptr);
  EXPECT_FALSE(fromDamaged->FromCache());
  ExpectSameFont(*reference, *fromDamaged);
  EXPECT_EQ(std::filesystem::file_size(cache), size) << "the bake was stored again";
  // Other fonts make another atlas: the stored one no longer fits.
  auto noBold = LoadWith(cache, "/nonexistent/bold.ttf");
  ASSERT_NE(noBold, nullptr);
  EXPECT_FALSE(noBold->FromCache());
  EXPECT_TRUE(LoadWith(cache, "/nonexistent/bold.ttf")->FromCache());
}

}  // namespace
}  // namespace Tests
