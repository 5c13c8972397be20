// Text placement with the real font: alignment, wrapping, newlines, mixed
// sizes, bold, inline sprites and characters the atlas does not have.
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/TextFont.h"

namespace Tests {
namespace {

using namespace Engine;
using Ui::Rect;
using Ui::TextAlignment;

// Lays out short marked-up strings in a given rectangle and checks the placed glyph quads: their
// bounds, line counts, sprite indices and atlas coordinates. Text passes through the rich-text
// parser first, so size, bold and sprite tags are exercised together with the layout. One font is
// loaded for the whole suite and shared by its tests, which only read it. The y axis points up, so
// the top of a rectangle is its Max.y.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // The suite takes the font over from its smart pointer as a raw static, which is why the
    // teardown has to delete it.
    font = TextFont::Load(TextFont::DefaultRegularPath(), TextFont::DefaultBoldPath(), &error).release();
    ASSERT_NE(font, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }

  static TextBlock Lay(const std::string& text, const Rect& area, TextAlignment align = TextAlignment::Center,
                       bool wrap = true, float scale = 1.0f) {
    // Untagged text is 36 units high, the size the numbers in the tests below assume.
    return LayoutText(*font, Ui::ParseRichText(text, Ui::TextStyle{Color::White(), 36.0f, false}), area, align, wrap,
                      scale);
  }
  static Rect Extent(const TextBlock& b) {
    // Starts inside out so that the first glyph sets both corners. A block without glyphs would
    // return this inverted rectangle, so callers pass text that places at least one.
    Rect r{Vec2(1e9f), Vec2(-1e9f)};
    for (const PlacedGlyph& g : b.Glyphs) {
      r.Min = glm::min(r.Min, g.Min);
      r.Max = glm::max(r.Max, g.Max);
    }
    return r;
  }

  static TextFont* font;
};
TextFont* TextLayoutTest::font = nullptr;

const Rect kArea{{100.0f, 100.0f}, {500.0f, 300.0f}};

TEST_F(TextLayoutTest, HorizontalAndVerticalAlignment) {
  const Rect left = Extent(Lay("Coins", kArea, TextAlignment::TopLeft));
  const Rect centre = Extent(Lay("Coins", kArea, TextAlignment::Center));
  const Rect right = Extent(Lay("Coins", kArea, TextAlignment::BottomRight));
  // The margins allow for the gap between a glyph's quad and the edge its line is aligned to.
  EXPECT_NEAR(left.Min.x, kArea.Min.x, 6.0f);
  EXPECT_NEAR(right.Max.x, kArea.Max.x, 6.0f);
  EXPECT_NEAR(centre.Center().x, kArea.Center().x, 3.0f);
  EXPECT_NEAR(centre.Center().y, kArea.Center().y, 8.0f);
  EXPECT_GT(left.Max.y, kArea.Max.y - 12.0f);  // hugging the top
  EXPECT_LE(left.Max.y, kArea.Max.y + 1.0f);
  EXPECT_LT(right.Min.y, kArea.Min.y + 14.0f);  // near the bottom
  EXPECT_GE(right.Min.y, kArea.Min.y - 1.0f);
  // Same size wherever it sits.
  EXPECT_NEAR(left.Size().x, right.Size().x, 0.01f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidthAndBreaksAtNewlines) {
  const Rect narrow{{0.0f, 0.0f}, {160.0f, 400.0f}};
  const TextBlock wrapped = Lay("Hold and drag to run", narrow, TextAlignment::Left);
  EXPECT_GE(wrapped.Lines, 3);
  EXPECT_LE(Extent(wrapped).Max.x, narrow.Max.x + 1.0f);
  // With wrapping off, the same text overruns the same narrow area instead of breaking.
  EXPECT_EQ(Lay("Hold and drag to run", narrow, TextAlignment::Left, false).Lines, 1);
  // A word longer than the width stays whole on its own line.
  EXPECT_EQ(Lay("Unbelievably", Rect{{0, 0}, {40, 400}}, TextAlignment::Left).Lines, 1);

  const TextBlock two = Lay("Level\n7", kArea);
  EXPECT_EQ(two.Lines, 2);
  // Five letters and the digit; the newline places no glyph.
  EXPECT_EQ(two.Glyphs.size(), 6u);
  EXPECT_GT(two.Glyphs[0].Min.y, two.Glyphs[5].Max.y);  // the 7 is below
}

TEST_F(TextLayoutTest, SizesBoldSpritesAndScale) {
  const TextBlock mixed = Lay("H<size=72>H</size>", kArea);
  ASSERT_EQ(mixed.Glyphs.size(), 2u);
  // Quad heights include the padding baked around each glyph, which scales with the font size, so
  // the ratio still comes out near 72/36 = 2.
  const float small = mixed.Glyphs[0].Max.y - mixed.Glyphs[0].Min.y;
  const float big = mixed.Glyphs[1].Max.y - mixed.Glyphs[1].Min.y;
  EXPECT_NEAR(big / small, 2.0f, 0.15f);
  // Both sit on one baseline: their bottoms (the H has no descender) line up.
  EXPECT_NEAR(mixed.Glyphs[0].Min.y + TextFont::kPadding * 36.0f / TextFont::kBakeSize,
              mixed.Glyphs[1].Min.y + TextFont::kPadding * 72.0f / TextFont::kBakeSize, 1.0f);

  const float plain = Extent(Lay("WWWW", kArea)).Size().x;
  const float bold = Extent(Lay("<b>WWWW</b>", kArea)).Size().x;
  EXPECT_GT(bold, plain * 1.03f);
  EXPECT_TRUE(Lay("<b>W</b>", kArea).Glyphs[0].Bold);

  const TextBlock coin = Lay("<sprite=3> 12", kArea, TextAlignment::Left);
  // The sprite and two digits: the space moves the pen but places no glyph.
  ASSERT_EQ(coin.Glyphs.size(), 3u);
  EXPECT_EQ(coin.Glyphs[0].Sprite, 3);
  // An inline sprite is as wide as the font size.
  EXPECT_NEAR(coin.Glyphs[0].Max.x - coin.Glyphs[0].Min.x, 36.0f, 0.01f);
  EXPECT_GT(coin.Glyphs[1].Min.x, coin.Glyphs[0].Max.x);  // the digits follow the sprite

  const float twice = Extent(Lay("Coins", kArea, TextAlignment::Center, true, 2.0f)).Size().x;
  EXPECT_NEAR(twice, Extent(Lay("Coins", kArea)).Size().x * 2.0f, 2.0f);
}

TEST_F(TextLayoutTest, UnknownAndBrokenCharactersShowAsQuestionMarks) {
  // Three bytes that encode one character, so exactly one replacement glyph is expected, not
  // three.
  const TextBlock unknown = Lay("\xe4\xbd\xa0", kArea);  // a character the atlas lacks
  const TextBlock broken = Lay("\xff", kArea);           // not UTF-8 at all
  const TextBlock question = Lay("?", kArea);
  ASSERT_EQ(unknown.Glyphs.size(), 1u);
  ASSERT_EQ(broken.Glyphs.size(), 1u);
  // Equal atlas corners mean the very same glyph was picked.
  EXPECT_EQ(unknown.Glyphs[0].UvMin, question.Glyphs[0].UvMin);
  EXPECT_EQ(broken.Glyphs[0].UvMin, question.Glyphs[0].UvMin);
  EXPECT_TRUE(Lay("", kArea).Glyphs.empty());
  // Each accented letter takes two bytes, so five bytes give three glyphs.
  EXPECT_EQ(Lay("\xc3\xa9t\xc3\xa9", kArea).Glyphs.size(), 3u);  // Latin-1 accents are in
}

TEST(TextFontTest, MissingFontIsAClearError) {
  std::string error;
  EXPECT_EQ(TextFont::Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf", &error), nullptr);
  // The message has to name the path that failed.
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  // Without a bold face, bold text uses the regular one.
  auto font = TextFont::Load(TextFont::DefaultRegularPath(), "/nonexistent/bold.ttf", &error);
  ASSERT_NE(font, nullptr);
  // The same left atlas edge for both weights shows that the bold lookup fell back to the regular
  // glyph.
  EXPECT_EQ(font->Glyph('A', true).U0, font->Glyph('A', false).U0);
}

}  // namespace
}  // namespace Tests
