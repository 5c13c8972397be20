// Rotated widgets drawn offscreen: a bar turned a quarter turn counter-clockwise
// lies across the screen, and a rotated parent carries its children round its pivot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/GlContext.h"

namespace Tests {
namespace {

using namespace Engine;

constexpr int kW = 270;  // half the reference size: the canvas scales by 0.5
constexpr int kH = 480;
constexpr Color kBackdrop{0.1f, 0.2f, 0.45f};
constexpr Color kBar{1.0f, 0.8f, 0.1f};

struct UiRotationTest : ::testing::Test {
  GlContext Gl{GlContext::Api::Core33, kW, kH};
  std::unique_ptr<Renderer> Draw;
  UiScene Scene;
  SceneObject* Root = nullptr;

  void SetUp() override {
    RM_ASSERT_GL(Gl);
    Draw = std::make_unique<Renderer>();
    Draw->AddPass(std::make_unique<UiPass>());
    Root = &Scene.AddCanvas().Object();
    Scene.AddImage(*Root, "Backdrop", {540, 960}, {0, 0}, kBackdrop);
  }
  void TearDown() override { Draw.reset(); }

  Engine::Image Render() {
    Draw->Render(Scene.World, kW, kH);
    return Draw->ReadPixels();
  }
};

TEST_F(UiRotationTest, AQuarterTurnLaysAnUprightBarAcross) {
  // 24 x 240 reference units in the middle: 12 x 120 pixels, upright.
  Ui::Image& bar = Scene.AddImage(*Root, "Bar", {24, 240}, {0, 0}, kBar);
  const Engine::Image upright = Render();
  EXPECT_TRUE(PixelNear(upright, 135, 290, kBar, 0.05f)) << "above the centre";
  EXPECT_TRUE(PixelNear(upright, 185, 240, kBackdrop, 0.05f)) << "right of the centre";

  bar.Object().GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  const Engine::Image turned = Render();
  EXPECT_TRUE(PixelNear(turned, 185, 240, kBar, 0.05f)) << "now right of the centre";
  EXPECT_TRUE(PixelNear(turned, 85, 240, kBar, 0.05f)) << "and left of it";
  EXPECT_TRUE(PixelNear(turned, 135, 290, kBackdrop, 0.05f)) << "and no longer above it";
}

TEST_F(UiRotationTest, ChildrenTurnAboutTheirRotatedParentsPivot) {
  // A small marker 100 units above the centre of an invisible holder; turning the
  // holder by +90 (counter-clockwise) carries the marker to the left of the centre.
  SceneObject& holder = Scene.AddWidget(*Root, "Holder", {20, 20}, {0, 0});
  Scene.AddImage(holder, "Marker", {30, 30}, {0, 100}, kBar);
  const Engine::Image before = Render();
  EXPECT_TRUE(PixelNear(before, 135, 290, kBar, 0.05f));

  holder.GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  const Engine::Image after = Render();
  EXPECT_TRUE(PixelNear(after, 85, 240, kBar, 0.05f)) << "counter-clockwise: up turns to the left";
  EXPECT_TRUE(PixelNear(after, 135, 290, kBackdrop, 0.05f));
  EXPECT_TRUE(PixelNear(after, 185, 240, kBackdrop, 0.05f));
}

}  // namespace
}  // namespace Tests
