// Canvas scaling and rectangle layout at three screen sizes: anchors, pivots,
// stretching, nesting, and widgets placed by hand at a screen point.
#include <gtest/gtest.h>

#include "engine/ui/UiTree.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Engine::Ui;

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.Min.x, min.x, 0.01f);
  EXPECT_NEAR(r.Min.y, min.y, 0.01f);
  EXPECT_NEAR(r.Max.x, max.x, 0.01f);
  EXPECT_NEAR(r.Max.y, max.y, 0.01f);
}

struct Screen {
  Vec2 Size;
  float Scale;  // at match 0.5 from 540x960
};

class LayoutAtScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(LayoutAtScreen, AnchorsAndPivotsFollowTheScreen) {
  const Screen s = GetParam();
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& root = canvas.Object();

  // A bar across the top, 20 units in from both sides and 100 tall.
  SceneObject& bar = ui.AddWidget(root, "Bar", {-40.0f, 100.0f});
  auto& barRt = *bar.GetComponent<RectTransform>();
  barRt.AnchorMin = {0.0f, 1.0f};
  barRt.AnchorMax = {1.0f, 1.0f};
  barRt.Pivot = {0.5f, 1.0f};
  barRt.AnchoredPosition = {0.0f, -10.0f};
  // A 50x50 icon at the bar's left end, pivot at its own bottom-left.
  SceneObject& icon = ui.AddWidget(bar, "Icon", {50.0f, 50.0f}, {5.0f, 5.0f});
  auto& iconRt = *icon.GetComponent<RectTransform>();
  iconRt.AnchorMin = iconRt.AnchorMax = {0.0f, 0.0f};
  iconRt.Pivot = {0.0f, 0.0f};
  // A centred button.
  SceneObject& button = ui.AddWidget(root, "Button", {200.0f, 80.0f}, {0.0f, -100.0f});

  // Laid out at the reference size first: a resize must carry everything along.
  UpdateLayout(ui.World, {540.0f, 960.0f});
  UpdateLayout(ui.World, s.Size);

  EXPECT_NEAR(canvas.ScaleFactor(), s.Scale, 1e-3f);
  const float k = s.Scale;
  ExpectRect(barRt.ScreenRect(), {20.0f * k, s.Size.y - 10.0f * k - 100.0f * k},
             {s.Size.x - 20.0f * k, s.Size.y - 10.0f * k});
  const Rect bar2 = barRt.ScreenRect();
  ExpectRect(iconRt.ScreenRect(), bar2.Min + Vec2(5.0f * k), bar2.Min + Vec2(55.0f * k));
  const Vec2 centre = s.Size * 0.5f + Vec2(0.0f, -100.0f * k);
  ExpectRect(button.GetComponent<RectTransform>()->ScreenRect(), centre - Vec2(100.0f, 40.0f) * k,
             centre + Vec2(100.0f, 40.0f) * k);
  // World space is screen pixels: each widget's transform sits at its pivot.
  const Vec3 p = icon.GetTransform().Position();
  EXPECT_NEAR(p.x, bar2.Min.x + 5.0f * k, 0.01f);
  EXPECT_NEAR(p.y, bar2.Min.y + 5.0f * k, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(ThreeScreens, LayoutAtScreen,
                         ::testing::Values(Screen{{540.0f, 960.0f}, 1.0f},         // the reference
                                           Screen{{1080.0f, 1920.0f}, 2.0f},       // a denser phone
                                           Screen{{1080.0f, 960.0f}, 1.41421f}));  // wide: halfway in log space

TEST(LayoutTest, MatchPicksWidthOrHeight) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  canvas.MatchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas.ScaleFor({1080.0f, 960.0f}), 2.0f, 1e-4f);
  canvas.MatchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas.ScaleFor({1080.0f, 960.0f}), 1.0f, 1e-4f);
  EXPECT_NEAR(canvas.ScaleFor({0.0f, 0.0f}), 1.0f, 1e-4f);  // a minimised window does not break layout
}

TEST(LayoutTest, ExpandFitsTheWholeReferenceOnEveryScreenShape) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();  // 540 x 960
  canvas.Expand = true;
  canvas.MatchWidthOrHeight = 1.0f;  // not used when expanding
  const struct {
    Vec2 screen;
    float scale;
  } cases[] = {
      {{390.0f, 844.0f}, 390.0f / 540.0f},  // a tall phone: the width decides
      {{1080.0f, 960.0f}, 1.0f},            // wider than the reference: the height decides
      {{1080.0f, 1920.0f}, 2.0f},           // the reference's own shape
  };
  for (const auto& c : cases) {
    const float scale = canvas.ScaleFor(c.screen);
    EXPECT_NEAR(scale, c.scale, 1e-4f) << c.screen.x << " x " << c.screen.y;
    EXPECT_LE(540.0f * scale, c.screen.x + 1e-3f);
    EXPECT_LE(960.0f * scale, c.screen.y + 1e-3f);
  }
}

TEST(LayoutTest, WidgetMovedToAScreenPointStaysThere) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& arrow = ui.AddWidget(canvas.Object(), "Arrow", {40.0f, 40.0f});
  UpdateLayout(ui.World, {1080.0f, 1920.0f});
  arrow.GetTransform().SetPosition({300.0f, 700.0f, 0.0f});  // over a character's screen point
  UpdateLayout(ui.World, {1080.0f, 1920.0f});
  const Rect r = arrow.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.Center().x, 300.0f, 0.01f);
  EXPECT_NEAR(r.Center().y, 700.0f, 0.01f);
  EXPECT_NEAR(r.Size().x, 80.0f, 0.01f);
  // Left alone, it keeps that spot frame after frame.
  UpdateLayout(ui.World, {1080.0f, 1920.0f});
  EXPECT_NEAR(arrow.GetTransform().Position().x, 300.0f, 0.01f);
}

TEST(LayoutTest, TransformScaleGrowsTheWidgetAboutItsPivot) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& toggle = ui.AddWidget(canvas.Object(), "Toggle", {100.0f, 50.0f});
  toggle.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
  UpdateLayout(ui.World, {540.0f, 960.0f});
  ExpectRect(toggle.GetComponent<RectTransform>()->ScreenRect(), {195.0f, 442.5f}, {345.0f, 517.5f});
}

// Layout places a widget again only when something it depends on changed; the
// transform's changed flag shows whether it was touched.
TEST(LayoutTest, OnlyWidgetsWhoseInputsChangedArePlacedAgain) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& panel = ui.AddWidget(canvas.Object(), "Panel", {200.0f, 100.0f});
  SceneObject& label = ui.AddWidget(panel, "Label", {50.0f, 20.0f});
  SceneObject& other = ui.AddWidget(canvas.Object(), "Other", {30.0f, 30.0f}, {0.0f, 200.0f});
  const auto settle = [&] {
    for (SceneObject* o : {&panel, &label, &other}) o->GetTransform().SetHasChanged(false);
  };
  UpdateLayout(ui.World, {540.0f, 960.0f});
  settle();
  UpdateLayout(ui.World, {540.0f, 960.0f});
  EXPECT_FALSE(panel.GetTransform().HasChanged() || label.GetTransform().HasChanged() ||
               other.GetTransform().HasChanged())
      << "nothing changed, nothing is placed";

  // A parent's new offset moves its child along; the unrelated widget stays untouched.
  panel.GetComponent<RectTransform>()->AnchoredPosition = {10.0f, 0.0f};
  UpdateLayout(ui.World, {540.0f, 960.0f});
  EXPECT_NEAR(label.GetComponent<RectTransform>()->ScreenRect().Center().x, 280.0f, 0.01f);
  EXPECT_FALSE(other.GetTransform().HasChanged());
  settle();

  // A widget that appears (activated, or made) is laid out in the same pass.
  SceneObject& badge = ui.AddWidget(panel, "Badge", {10.0f, 10.0f}, {40.0f, 0.0f});
  badge.SetActive(false);
  UpdateLayout(ui.World, {540.0f, 960.0f});
  badge.SetActive(true);
  UpdateLayout(ui.World, {540.0f, 960.0f});
  EXPECT_NEAR(badge.GetComponent<RectTransform>()->ScreenRect().Center().x, 320.0f, 0.01f);
  EXPECT_FALSE(label.GetTransform().HasChanged());

  // A new screen size reaches everything.
  UpdateLayout(ui.World, {1080.0f, 1920.0f});
  EXPECT_NEAR(other.GetComponent<RectTransform>()->ScreenRect().Center().y, 960.0f + 400.0f, 0.01f);
}

}  // namespace
}  // namespace Tests
