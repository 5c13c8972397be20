// Rich-text parsing into styled runs, as a table of cases.
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tests {
namespace {

using Engine::Color;
using Engine::Ui::ParseRichText;
using Engine::Ui::TextRun;
using Engine::Ui::TextStyle;

// Parses each input with one base style and compares the resulting runs with an expected list,
// field by field. The helpers fill in that same base style by default, so a table row spells out
// only what its tags change. The base colour differs from every colour used in the tags, which
// makes a style that was not restored show up as a mismatch. A separate test starts from a bold
// base, which the table does not cover.
constexpr Color kBase{0.2f, 0.3f, 0.4f, 1.0f};
constexpr float kSize = 36.0f;

// The sprite index -1 marks a run as text.
TextRun Run(std::string text, Color c = kBase, float size = kSize, bool bold = false) {
  return TextRun{std::move(text), TextStyle{c, size, bold}, -1};
}
// A sprite run carries no text but keeps the colour in force, at the base size and not bold.
TextRun Sprite(int index, Color c = kBase) { return TextRun{"", TextStyle{c, kSize, false}, index}; }

struct Case {
  // Becomes the test's name suffix, so it must be unique and made of characters GoogleTest accepts
  // in names.
  const char* Name;
  std::string Input;
  std::vector<TextRun> Expected;
};

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoRuns) {
  const Case& c = GetParam();
  const std::vector<TextRun> got = ParseRichText(c.Input, TextStyle{kBase, kSize, false});
  // Stops here on a different count, because the loop indexes both lists by the parsed size.
  ASSERT_EQ(got.size(), c.Expected.size()) << c.Input;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Text, c.Expected[i].Text) << c.Input << " run " << i;
    EXPECT_EQ(got[i].Sprite, c.Expected[i].Sprite) << c.Input << " run " << i;
    EXPECT_EQ(got[i].Style.Bold, c.Expected[i].Style.Bold) << c.Input << " run " << i;
    EXPECT_FLOAT_EQ(got[i].Style.Size, c.Expected[i].Style.Size) << c.Input << " run " << i;
    // The slack covers hex rounding: 80 in #ff8000 is 128/255, about 0.502, against the 0.5 in
    // kHex.
    EXPECT_NEAR(got[i].Style.Tint.r, c.Expected[i].Style.Tint.r, 0.01f) << c.Input << " run " << i;
    EXPECT_NEAR(got[i].Style.Tint.g, c.Expected[i].Style.Tint.g, 0.01f) << c.Input << " run " << i;
    EXPECT_NEAR(got[i].Style.Tint.b, c.Expected[i].Style.Tint.b, 0.01f) << c.Input << " run " << i;
    EXPECT_NEAR(got[i].Style.Tint.a, c.Expected[i].Style.Tint.a, 0.01f) << c.Input << " run " << i;
  }
}

constexpr Color kRed{1, 0, 0, 1};
// Green is 165/255, rounded to 0.647.
constexpr Color kOrange{1, 0.647f, 0, 1};
constexpr Color kHex{1, 0.5f, 0, 1};  // #ff8000

// Neighbouring text of one style forms a single run, so a rejected tag joins the text after it:
// <color=nope>x</color> gives the one run "<color=nope>x", its closing tag dropped because no
// colour was opened. In the nested case each closing tag goes back one level, from the hex colour
// to red and then to the base. Short hex repeats each digit, so #f00 equals #ff0000.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextCases,
    ::testing::Values(Case{"Plain", "Level 3", {Run("Level 3")}}, Case{"Empty", "", {}},
                      Case{"NamedColour", "a<color=red>b</color>c", {Run("a"), Run("b", kRed), Run("c")}},
                      Case{"ColourNameAnyCase", "<color=Orange>x</color>", {Run("x", kOrange)}},
                      Case{"QuotedColour", "<color=\"red\">x</color>", {Run("x", kRed)}},
                      Case{"HexColour", "<color=#ff8000>x</color>", {Run("x", kHex)}},
                      Case{"HexWithAlpha", "<color=#ff000080>x</color>", {Run("x", Color(1, 0, 0, 128.0f / 255.0f))}},
                      Case{"ShortHex", "<color=#f00>x</color>", {Run("x", kRed)}},
                      Case{"NestedColoursPopInnermost",
                           "<color=red>a<color=#ff8000>b</color>c</color>d",
                           {Run("a", kRed), Run("b", kHex), Run("c", kRed), Run("d")}},
                      Case{"Bold", "<b>12</b> coins", {Run("12", kBase, kSize, true), Run(" coins")}},
                      Case{"BoldInsideColour", "<color=red><b>x</b></color>", {Run("x", kRed, kSize, true)}},
                      Case{"Size", "<size=20>s</size>m", {Run("s", kBase, 20.0f), Run("m")}},
                      Case{"SizeInPixels", "<size=48px>s</size>", {Run("s", kBase, 48.0f)}},
                      Case{"Sprite", "<sprite=0> 120", {Sprite(0), Run(" 120")}},
                      Case{"SpriteInColourKeepsNoText", "<color=red><sprite=2></color>", {Sprite(2, kRed)}},
                      Case{"UnknownColourStaysText", "<color=nope>x</color>", {Run("<color=nope>x")}},
                      Case{"UnknownTagStaysText", "<i>x</i>", {Run("<i>x</i>")}},
                      Case{"LessThanIsText", "a < b > c", {Run("a < b > c")}},
                      Case{"UnclosedTagIsText", "5 <b", {Run("5 <b")}},
                      Case{"StrayCloseIsIgnored", "</color></b>x", {Run("x")}},
                      Case{"BadSpriteIndexStaysText", "<sprite=-1><sprite=a>", {Run("<sprite=-1><sprite=a>")}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.Name); });

TEST(RichTextTest, BoldLabelStaysBoldAfterClosingTag) {
  // The closing tag returns to the base style, which is bold here, so both letters share a style
  // and merge into one run.
  const auto runs = ParseRichText("<b>a</b>b", TextStyle{kBase, kSize, true});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].Style.Bold);
  EXPECT_EQ(runs[0].Text, "ab");
}

}  // namespace
}  // namespace Tests
