// The UI pass drawn offscreen: colours at known pixels (panels, rounded
// corners, fills, text, group alpha), batching into few draw calls, and a HUD
// over a lit scene, written where RM_UI_DEMO names a file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Slider.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/GlContext.h"

namespace Tests {
namespace {

using namespace Engine;
using Ui::Button;
using Ui::Canvas;
using Ui::CanvasGroup;
using Ui::FillMethod;
using Ui::ImageType;
using Ui::Label;
using Ui::RectTransform;
using Ui::TextAlignment;

// Builds a HUD out of widgets, renders it through the UI pass into an offscreen GL context and
// compares pixels that are read back. Positions are written in reference units from the screen's
// centre and converted to pixels before sampling. Flat areas are compared at single points, while
// text and sprites are judged by how many pixels in a region come near a colour, since their edges
// are blended. In each test the context is created before the renderer, so it is still there when
// the renderer is destroyed.
constexpr int kW = 270;  // half the reference size: the canvas scales by 0.5
constexpr int kH = 480;

constexpr Color kBackdrop{0.15f, 0.55f, 0.75f};
constexpr Color kOrange{1.0f, 0.55f, 0.1f};
constexpr Color kGreen{0.3f, 0.85f, 0.3f};
constexpr Color kTrack{0.1f, 0.1f, 0.2f};

// Pointers to the components a test may change or probe after building. The scene owns them, so
// they are valid only while it lives.
struct Hud {
  Ui::Image* Button = nullptr;
  Label* Title = nullptr;
  Ui::Image* Bar = nullptr;
  Ui::Image* Ring = nullptr;
  CanvasGroup* Fade = nullptr;
};

Label& AddLabel(UiScene& ui, SceneObject& parent, const std::string& name, const std::string& text, Vec2 size,
                Vec2 offset, float fontSize) {
  // The label sits on a widget of its own, and the reference returned lets a caller adjust it
  // further, as the coins label does with its alignment.
  Label& l = ui.AddWidget(parent, name, size, offset).AddComponent<Label>();
  l.Text = text;
  l.FontSize = fontSize;
  l.Color = Color::White();
  l.Bold = true;
  l.OutlineWidth = 3.0f;
  l.OutlineColor = Color(0.1f, 0.1f, 0.25f, 0.9f);
  return l;
}

// A casual game's HUD: level bar and coins on top, a big rounded play button.
Hud BuildHud(UiScene& ui, bool backdrop) {
  Hud hud;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& root = canvas.Object();
  // Covers the full reference size, so a probe outside the other widgets finds one known colour.
  if (backdrop) ui.AddImage(root, "Backdrop", {540, 960}, {0, 0}, kBackdrop).RaycastTarget = false;

  Ui::Image& track = ui.AddImage(root, "Track", {360, 36}, {0, 380}, kTrack);
  // Half the height, which turns the ends into semicircles. The fill inside is 8 units smaller
  // each way, leaving a rim of 4 units, and its radius is again half its height.
  track.CornerRadius = 18;
  Ui::Image& bar = ui.AddImage(track.Object(), "Fill", {352, 28}, {0, 0}, kGreen);
  bar.CornerRadius = 14;
  bar.Type = ImageType::Filled;
  bar.Method = FillMethod::Horizontal;
  // The fill spans -176 to 176, so 60% ends at -176 + 211.2 = 35.2. The pixel checks probe at -100
  // and 120, on either side of that edge.
  bar.FillAmount = 0.6f;
  hud.Bar = &bar;
  AddLabel(ui, root, "Level", "Level <color=#ffd23f>7</color>", {400, 60}, {0, 430}, 40);

  Ui::Image& ring = ui.AddImage(root, "Boost", {100, 100}, {-190, 260}, Color(1.0f, 0.85f, 0.2f));
  // Half of 100, so the square becomes a disc.
  ring.CornerRadius = 50;
  ring.Type = ImageType::Filled;
  ring.Method = FillMethod::Radial360;
  // Origin 2 starts the radial fill at the top.
  ring.FillOrigin = 2;
  ring.FillAmount = 0.25f;
  hud.Ring = &ring;
  AddLabel(ui, root, "Coins", "<sprite=0> 120", {200, 60}, {160, 260}, 40).Alignment = TextAlignment::Right;

  Ui::Image& button = ui.AddImage(root, "Play", {320, 110}, {0, -250}, kOrange);
  button.CornerRadius = 40;
  button.ShadowSize = 16;
  button.Object().AddComponent<Button>();
  hud.Button = &button;
  hud.Title = &AddLabel(ui, button.Object(), "Text", "PLAY", {300, 100}, {0, 4}, 56);

  SceneObject& faded = ui.AddWidget(root, "Hint", {300, 60}, {0, -400});
  // The group sits on the parent, which draws nothing itself, so its alpha can only show through
  // the panel below it.
  hud.Fade = &faded.AddComponent<CanvasGroup>();
  hud.Fade->Alpha = 0.5f;
  ui.AddImage(faded, "Panel", {300, 60}, {0, 0}, Color::White()).CornerRadius = 30;
  return hud;
}

// Screen pixel of a point given in reference units from the screen's centre.
Vec2 At(float x, float y) { return Vec2(kW * 0.5f + x * 0.5f, kH * 0.5f + y * 0.5f); }

// Counts pixels whose red, green and blue each lie within the tolerance; alpha is ignored. Bounds
// are truncated to whole pixels and the far edges are left out. The area is not clipped, so it
// must lie inside the image.
int CountNear(const Engine::Image& image, const Ui::Rect& area, const Color& c, float tolerance) {
  int n = 0;
  for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y) {
    for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x) {
      const Color p = image.At(x, y);
      if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance) ++n;
    }
  }
  return n;
}

TEST(UiDrawingTest, HudShowsItsColoursAtKnownPixels) {
  GlContext gl(GlContext::Api::Core33, kW, kH);
  RM_ASSERT_GL(gl);
  Renderer renderer;
  auto pass = std::make_unique<UiPass>();
  // Taken before the move: the renderer owns the pass from then on, and this reference still
  // reaches it for the draw call count.
  UiPass& ui = *pass;
  renderer.AddPass(std::move(pass));
  UiScene scene;
  Hud hud = BuildHud(scene, true);

  renderer.Render(scene.World, kW, kH);
  // This is the engine's pixel image, not the UI component that is also called Image.
  const Engine::Image image = renderer.ReadPixels();
  const float tol = 0.03f;

  EXPECT_TRUE(PixelNear(image, 5, 5, kBackdrop, tol));
  // The button's face, away from its text, and its rounded corner showing what is behind.
  const Vec2 face = At(-140, -250);
  EXPECT_TRUE(PixelNear(image, static_cast<int>(face.x), static_cast<int>(face.y), kOrange, tol));
  // One unit inside the button's rectangle at its top left. The corner's circle has its centre at
  // (-120, -235) and a radius of 40, and this point is about 55 away, so it lies outside the
  // rounded shape.
  const Vec2 corner = At(-159, -196);
  const Color behind = image.At(static_cast<int>(corner.x), static_cast<int>(corner.y));
  // Red separates the two best, 0.15 in the backdrop against 1.0 in the button. A limit is used
  // instead of an exact match because the shadow may darken this spot.
  EXPECT_LT(behind.r, 0.4f) << "the corner is not rounded";
  // The soft shadow darkens the backdrop just below the button.
  const Vec2 below = At(0, -312);
  EXPECT_LT(image.At(static_cast<int>(below.x), static_cast<int>(below.y)).b, kBackdrop.b - 0.05f);

  // The bar is filled to 60% from the left.
  const Vec2 filled = At(-100, 380);
  const Vec2 empty = At(120, 380);
  EXPECT_TRUE(PixelNear(image, static_cast<int>(filled.x), static_cast<int>(filled.y), kGreen, tol));
  EXPECT_TRUE(PixelNear(image, static_cast<int>(empty.x), static_cast<int>(empty.y), kTrack, tol));
  // The radial fill starts at the top and runs a quarter turn clockwise: top-right is lit, top-left is not.
  const Vec2 ringLit = At(-190 + 25, 260 + 25);
  const Vec2 ringDark = At(-190 - 25, 260 + 25);
  EXPECT_GT(image.At(static_cast<int>(ringLit.x), static_cast<int>(ringLit.y)).r, 0.9f);
  EXPECT_TRUE(PixelNear(image, static_cast<int>(ringDark.x), static_cast<int>(ringDark.y), kBackdrop, tol));

  // White text with a dark outline on the button.
  const Ui::Rect title{At(-100, -290), At(100, -210)};
  EXPECT_GT(CountNear(image, title, Color::White(), 0.06f), 150);
  EXPECT_GT(CountNear(image, title, Color(0.1f, 0.1f, 0.25f), 0.12f), 40);
  // The level number's colour tag.
  EXPECT_GT(CountNear(image, {At(0, 400), At(200, 460)}, Color(1.0f, 0.82f, 0.25f), 0.08f), 15);

  // Half alpha from the canvas group: halfway between white and the backdrop.
  const Vec2 hint = At(0, -400);
  // For red that is (1 + 0.15) / 2 = 0.575.
  const Color half{(1.0f + kBackdrop.r) * 0.5f, (1.0f + kBackdrop.g) * 0.5f, (1.0f + kBackdrop.b) * 0.5f};
  EXPECT_TRUE(PixelNear(image, static_cast<int>(hint.x), static_cast<int>(hint.y), half, 0.04f));

  // Panels and text share one texture: the whole canvas is one draw call.
  EXPECT_EQ(ui.LastDrawCalls(), 1);

  // Pressed tint darkens the button; a hidden group hides its subtree.
  hud.Button->Object().GetComponent<Button>()->SetPressed(true);
  hud.Fade->Alpha = 0.0f;
  renderer.Render(scene.World, kW, kH);
  const Engine::Image pressed = renderer.ReadPixels();
  const Color darker = pressed.At(static_cast<int>(face.x), static_cast<int>(face.y));
  EXPECT_LT(darker.r, kOrange.r - 0.1f);
  // With alpha at 0 the panel leaves the plain backdrop, where the first frame had the half blend.
  EXPECT_TRUE(PixelNear(pressed, static_cast<int>(hint.x), static_cast<int>(hint.y), kBackdrop, tol));
}

TEST(UiDrawingTest, SpritesForImagesAndInlineInText) {
  GlContext gl(GlContext::Api::Core33, kW, kH);
  RM_ASSERT_GL(gl);
  Renderer renderer;
  renderer.AddPass(std::make_unique<UiPass>());
  // A sheet of two cells: red on the left, blue on the right.
  const unsigned char sheet[] = {230, 30, 30, 255, 230, 30, 30, 255, 30, 30, 230, 255, 30, 30, 230, 255};
  // The name is the link: the image and the label below refer to the sheet by this same string.
  renderer.Textures().FromPixels("ui/sheet", 4, 1, sheet);
  UiScene scene;
  Canvas& canvas = scene.AddCanvas();
  Ui::Image& picture = scene.AddImage(canvas.Object(), "Picture", {200, 100}, {0, 200}, Color::White());
  picture.Sprite = "ui/sheet";
  Label& label = scene.AddWidget(canvas.Object(), "Coins", {300, 120}, {0, -100}).AddComponent<Label>();
  label.Text = "<sprite=1>";
  label.FontSize = 100;
  label.SpriteSheet = "ui/sheet";
  // Two columns split the sheet into cells 0 and 1, so <sprite=1> must show only the blue half.
  label.SpriteColumns = 2;

  renderer.Render(scene.World, kW, kH);
  const Engine::Image image = renderer.ReadPixels();
  const Vec2 left = At(-50, 200);
  const Vec2 right = At(50, 200);
  const Color red{230 / 255.0f, 30 / 255.0f, 30 / 255.0f};
  const Color blue{30 / 255.0f, 30 / 255.0f, 230 / 255.0f};
  // The picture has no columns set and shows the whole sheet: 200 units wide around the centre, so
  // -50 and 50 fall in the middle of the red and the blue half.
  EXPECT_TRUE(PixelNear(image, static_cast<int>(left.x), static_cast<int>(left.y), red, 0.05f));
  EXPECT_TRUE(PixelNear(image, static_cast<int>(right.x), static_cast<int>(right.y), blue, 0.05f));
  EXPECT_GT(CountNear(image, {At(-150, -160), At(150, -40)}, blue, 0.05f), 400);  // the inline sprite: cell 1
  // Any red here would mean that cell 0 was drawn or bled into its neighbour.
  EXPECT_EQ(CountNear(image, {At(-150, -160), At(150, -40)}, red, 0.1f), 0);
}

TEST(UiDrawingTest, SameLookOnGles) {
  // Runs a smaller set of the same pixel checks on an OpenGL ES 3.0 context, with the tolerance
  // and white count used on desktop GL.
  GlContext gl(GlContext::Api::Es30, kW, kH);
  RM_ASSERT_GL(gl);
  Renderer renderer;
  renderer.AddPass(std::make_unique<UiPass>());
  UiScene scene;
  BuildHud(scene, true);
  renderer.Render(scene.World, kW, kH);
  const Engine::Image image = renderer.ReadPixels();
  const Vec2 face = At(-140, -250);
  EXPECT_TRUE(PixelNear(image, static_cast<int>(face.x), static_cast<int>(face.y), kOrange, 0.03f));
  EXPECT_GT(CountNear(image, {At(-100, -290), At(100, -210)}, Color::White(), 0.06f), 150);
}

TEST(UiDrawingTest, HudOverALitScene) {
  // At this size one reference unit is one pixel, so the offsets below can be used as pixel
  // distances directly.
  constexpr int kDemoW = 540;
  constexpr int kDemoH = 960;
  GlContext gl(GlContext::Api::Core33, kDemoW, kDemoH);
  RM_ASSERT_GL(gl);
  Renderer renderer;
  renderer.AddPass(std::make_unique<UiPass>());
  RenderScene world;
  world.AddSettings();
  world.AddCamera({0, 7, -9}, {0, 0, 3});
  world.AddSun({0.4f, -1.0f, 0.6f});
  world.AddMesh("Box", {0, -0.25f, 6}, {0.45f, 0.8f, 0.4f}, {12, 0.5f, 30});
  world.AddMesh("Box", {-1.5f, 0.5f, 2}, {0.95f, 0.45f, 0.5f}, {0.8f, 1.0f, 0.8f});
  world.AddMesh("Sphere", {1.5f, 0.6f, 4}, {0.4f, 0.6f, 1.0f}, Vec3(1.2f));
  // The HUD in the same scene as the world it covers.
  Canvas& canvas = world.World.CreateObject("Canvas").AddComponent<Canvas>();
  SceneObject& root = canvas.Object();
  // Creates the object under its parent and gives it a rectangle; the caller adds the image or
  // label. Anchors and pivot keep their defaults, so the offset is measured from the parent's
  // centre.
  auto widget = [&](SceneObject& parent, const char* name, Vec2 size, Vec2 offset) -> SceneObject& {
    SceneObject& o = world.World.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SizeDelta = size;
    rt.AnchoredPosition = offset;
    return o;
  };
  Ui::Image& track = widget(root, "Track", {380, 34}, {0, 360}).AddComponent<Ui::Image>();
  // Partly transparent, so the lit scene shows through the track.
  track.Color = Color(0.1f, 0.1f, 0.2f, 0.55f);
  track.CornerRadius = 17;
  Ui::Image& fill = widget(track.Object(), "Fill", {372, 26}, {0, 0}).AddComponent<Ui::Image>();
  fill.Color = Color(0.35f, 0.9f, 0.35f);
  fill.CornerRadius = 13;
  fill.Type = ImageType::Filled;
  fill.FillAmount = 0.45f;
  Label& level = widget(root, "Level", {400, 60}, {0, 410}).AddComponent<Label>();
  level.Text = "Level <color=#ffd23f>7</color>";
  level.Bold = true;
  level.FontSize = 40;
  level.OutlineWidth = 3;
  level.OutlineColor = Color(0.1f, 0.1f, 0.25f, 0.9f);
  Label& coins = widget(root, "Coins", {220, 56}, {140, 300}).AddComponent<Label>();
  coins.Text = "<sprite=0> <b>120</b>";
  coins.FontSize = 38;
  coins.Alignment = TextAlignment::Right;
  coins.OutlineWidth = 3;
  coins.OutlineColor = Color(0.1f, 0.1f, 0.25f, 0.9f);
  Ui::Image& play = widget(root, "Play", {320, 110}, {0, -300}).AddComponent<Ui::Image>();
  play.Color = kOrange;
  play.CornerRadius = 40;
  play.ShadowSize = 16;
  play.Object().AddComponent<Button>();
  Label& text = widget(play.Object(), "Text", {300, 100}, {0, 4}).AddComponent<Label>();
  text.Text = "PLAY";
  text.Bold = true;
  text.FontSize = 56;
  text.OutlineWidth = 3;
  text.OutlineColor = Color(0.55f, 0.2f, 0.0f, 1.0f);
  Label& hint = widget(root, "Hint", {480, 50}, {0, -400}).AddComponent<Label>();
  hint.Text = "Hold and drag to run";
  hint.FontSize = 30;
  hint.ShadowOffset = 2;

  renderer.Render(world.World, kDemoW, kDemoH);
  const Engine::Image image = renderer.ReadPixels();
  // The button sits over the lit ground, text and all.
  const Vec2 face(kDemoW * 0.5f - 140.0f, kDemoH * 0.5f - 300.0f);
  EXPECT_TRUE(PixelNear(image, static_cast<int>(face.x), static_cast<int>(face.y), kOrange, 0.03f));
  // A region of 200 by 90 pixels around the button's centre at (270, 180), which takes in the
  // word.
  EXPECT_GT(CountNear(image, {Vec2(170, 130), Vec2(370, 220)}, Color::White(), 0.06f), 400);
  // The picture is saved only on request; without the variable the test leaves no file behind.
  if (const char* path = std::getenv("RM_UI_DEMO")) {
    EXPECT_TRUE(renderer.SaveScreenshot(path));
  }
}

}  // namespace
}  // namespace Tests
