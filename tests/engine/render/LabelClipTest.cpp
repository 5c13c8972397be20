// Text that does not fit its label: drawn over the edges, cut at them, or shrunk
// to fit, checked by pixels offscreen and by the layout's own numbers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/TextFont.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiPass.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/GlContext.h"

namespace Tests {
namespace {

using namespace Engine;
using Ui::Label;
using Ui::TextOverflow;

constexpr int kW = 270;  // half the reference size: the canvas scales by 0.5
constexpr int kH = 480;
constexpr Color kBackdrop{0.1f, 0.2f, 0.45f};
constexpr Color kCoin{1.0f, 0.78f, 0.15f};

// The label's rectangle on screen: 200 x 60 reference units in the middle.
const Ui::Rect kLabelRect{{85.0f, 225.0f}, {185.0f, 255.0f}};

struct Extent {
  int Count = 0;
  int MinX = kW, MaxX = -1;
};

// Pixels near `c` inside (or, with `outside`, outside) the label's rectangle.
Extent Find(const Engine::Image& image, const Color& c, bool outside) {
  Extent e;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool in = kLabelRect.Contains(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      if (in == outside) continue;
      const Color p = image.At(x, y);
      if (std::abs(p.r - c.r) > 0.08f || std::abs(p.g - c.g) > 0.08f || std::abs(p.b - c.b) > 0.08f) continue;
      ++e.Count;
      e.MinX = std::min(e.MinX, x);
      e.MaxX = std::max(e.MaxX, x);
    }
  }
  return e;
}

// A coin and a row of wide letters, far wider than the label, over a plain
// backdrop; one context and scene, drawn once per mode.
struct LabelClipTest : ::testing::Test {
  GlContext Gl{GlContext::Api::Core33, kW, kH};
  std::unique_ptr<Renderer> Draw;
  UiPass* Pass = nullptr;
  UiScene Scene;
  Label* Text = nullptr;

  void SetUp() override {
    RM_ASSERT_GL(Gl);
    Draw = std::make_unique<Renderer>();
    auto pass = std::make_unique<UiPass>();
    Pass = pass.get();
    Draw->AddPass(std::move(pass));
    SceneObject& root = Scene.AddCanvas().Object();
    Scene.AddImage(root, "Backdrop", {540, 960}, {0, 0}, kBackdrop);
    Text = &Scene.AddWidget(root, "Label", {200, 60}).AddComponent<Label>();
    Text->Text = "<sprite=0>WWWWWWWW";
    Text->FontSize = 60;
    Text->Color = Color::White();
    Text->WordWrap = false;
  }
  void TearDown() override { Draw.reset(); }  // while the context is current

  Engine::Image Render(TextOverflow overflow) {
    Text->Overflow = overflow;
    Draw->Render(Scene.World, kW, kH);
    return Draw->ReadPixels();
  }
};

TEST_F(LabelClipTest, OverflowModesDecideWhatShowsOutsideTheRectangle) {
  const Engine::Image over = Render(TextOverflow::Overflow);
  EXPECT_GT(Find(over, Color::White(), true).Count, 200) << "wide text spills out when not clipped";
  EXPECT_GT(Find(over, kCoin, true).Count, 20) << "the coin sits left of the rectangle";

  const Engine::Image clip = Render(TextOverflow::Clip);
  EXPECT_EQ(Find(clip, Color::White(), true).Count, 0);
  EXPECT_EQ(Find(clip, kCoin, true).Count, 0);
  // Inside, the cut text looks exactly as the uncut text there.
  const Extent inside = Find(clip, Color::White(), false);
  EXPECT_GT(inside.Count, 300);
  EXPECT_EQ(inside.Count, Find(over, Color::White(), false).Count);
  EXPECT_LE(inside.MinX - static_cast<int>(kLabelRect.Min.x), 3) << "letters are cut right at the left edge";
  EXPECT_LE(static_cast<int>(kLabelRect.Max.x) - 1 - inside.MaxX, 3) << "and at the right edge";
  EXPECT_TRUE(PixelNear(clip, 40, 240, kBackdrop, 0.03f));
  EXPECT_EQ(Pass->LastDrawCalls(), 1) << "clipping keeps the canvas in one draw call";

  const Engine::Image shrunk = Render(TextOverflow::ShrinkToFit);
  EXPECT_EQ(Find(shrunk, Color::White(), true).Count, 0);
  EXPECT_EQ(Find(shrunk, kCoin, true).Count, 0);
  const Extent small = Find(shrunk, Color::White(), false);
  EXPECT_GT(small.Count, 40);
  // The coin and all eight letters fill most of the width: as big as fits, not tiny.
  EXPECT_GT(small.MaxX - Find(shrunk, kCoin, false).MinX, 80);
}

struct ShrinkToFitTest : ::testing::Test {
  static void SetUpTestSuite() {
    std::string error;
    Font = TextFont::Load(TextFont::DefaultRegularPath(), TextFont::DefaultBoldPath(), &error).release();
    ASSERT_NE(Font, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete Font;
    Font = nullptr;
  }
  static std::vector<Ui::TextRun> Runs(const std::string& text) {
    Ui::TextStyle base;
    base.Size = 40.0f;
    return Ui::ParseRichText(text, base);
  }
  static inline TextFont* Font = nullptr;
};

TEST_F(ShrinkToFitTest, ShrinkToFitFindsTheLargestScaleThatFits) {
  const Ui::Rect area{{0, 0}, {150, 60}};
  struct Case {
    const char* Text;
    bool Wrap;
  };
  for (const Case& c : {Case{"A long title that needs shrinking", true}, Case{"Unbreakable_word_here", true},
                        Case{"One line only, no wrap at all", false}}) {
    const auto runs = Runs(c.Text);
    const TextBlock fitted =
        LayoutLabelText(*Font, runs, area, Ui::TextAlignment::Center, c.Wrap, 1.0f, TextOverflow::ShrinkToFit);
    EXPECT_TRUE(FitsIn(fitted, area)) << c.Text;
    EXPECT_LT(fitted.Scale, 1.0f) << c.Text;
    EXPECT_GT(fitted.Scale, kMinShrink) << c.Text;
    const TextBlock bigger = LayoutText(*Font, runs, area, Ui::TextAlignment::Center, c.Wrap, fitted.Scale * 1.03f);
    EXPECT_FALSE(FitsIn(bigger, area)) << c.Text << ": a slightly larger size fits too";
  }
  // Text that fits already keeps its size, whatever the mode.
  const auto shortRuns = Runs("Hi");
  for (TextOverflow mode : {TextOverflow::Overflow, TextOverflow::Clip, TextOverflow::ShrinkToFit}) {
    EXPECT_FLOAT_EQ(LayoutLabelText(*Font, shortRuns, area, Ui::TextAlignment::Center, true, 1.0f, mode).Scale, 1.0f);
  }
}

TEST(GlyphClipTest, CutsTheQuadAndItsAtlasCoordinatesInProportion) {
  PlacedGlyph g;
  g.Min = {0, 0};
  g.Max = {10, 20};
  g.UvMin = {0.2f, 0.4f};
  g.UvMax = {0.3f, 0.6f};
  PlacedGlyph cut = g;
  ASSERT_TRUE(ClipGlyph(cut, {{5, -5}, {50, 15}}));
  EXPECT_EQ(cut.Min, Vec2(5, 0));
  EXPECT_EQ(cut.Max, Vec2(10, 15));
  EXPECT_NEAR(cut.UvMin.x, 0.25f, 1e-6f);
  EXPECT_NEAR(cut.UvMin.y, 0.4f, 1e-6f);
  EXPECT_NEAR(cut.UvMax.x, 0.3f, 1e-6f);
  EXPECT_NEAR(cut.UvMax.y, 0.55f, 1e-6f);

  PlacedGlyph gone = g;
  EXPECT_FALSE(ClipGlyph(gone, {{10, 0}, {20, 20}})) << "touching an edge leaves nothing to draw";
  PlacedGlyph whole = g;
  ASSERT_TRUE(ClipGlyph(whole, {{-100, -100}, {100, 100}}));
  EXPECT_EQ(whole.Min, g.Min);
  EXPECT_EQ(whole.UvMax, g.UvMax);
}

}  // namespace
}  // namespace Tests
