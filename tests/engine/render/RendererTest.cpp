// The renderer's bookkeeping on a real offscreen GL context: repeated meshes share
// draw calls, added passes run by stage, screenshots are saved the right way up,
// the shaders build on GLES 3, and broken meshes are skipped.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

// Walks one scene through three renders and works out the counters by hand each time: a plain
// grid, the grid with three odd boxes, then the same grid with a sun. The counters describe the
// last frame alone, so they are read after each Render and before the next one.
TEST(RendererTest, RepeatedMeshesAreDrawnInstanced) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  RenderScene scene;
  // With no sun there are no shadow draws, so the first counts hold just the sky and the mesh
  // batches.
  FlatLight(scene);
  scene.AddCamera({0, 20, -20}, {0, 0, 0});
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 60; ++i) {
    // Different colours still share a draw: colours travel per instance.
    const float t = static_cast<float>(i) / 60.0f;
    boxes.push_back(
        &scene.AddMesh("Box", {static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10)}, {t, 1.0f - t, 0.5f}));
  }
  scene.AddMesh("Sphere", {0, 0, -1000}, Color::White());  // behind the camera
  renderer.Render(scene.World, kWidth, kHeight);
  RenderStats stats = renderer.StatsLastFrame();
  // A culled object is not part of Objects: 61 meshes are in the scene, 60 are drawn and one is
  // counted in Culled.
  EXPECT_EQ(stats.Objects, 60);
  EXPECT_EQ(stats.Culled, 1);
  EXPECT_EQ(stats.Batches, 1);
  EXPECT_EQ(renderer.DrawCallsLastFrame(), 2) << "the sky and one instanced draw";
  // Triangles are counted per instance, not per draw call: 60 boxes of 6 faces with 2 triangles
  // each make 720.
  EXPECT_EQ(stats.Triangles, 60 * 12);

  // Another mesh or another gloss is another batch; the rest stay together.
  boxes[3]->Mesh = "Sphere";
  // The groups are now 57 plain boxes, 2 spheres and 1 glossy box. That gives 3 batches, and with
  // the sky 4 draw calls.
  boxes[7]->Mesh = "Sphere";
  boxes[10]->Smoothness = 0.9f;
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(renderer.StatsLastFrame().Batches, 3);
  EXPECT_EQ(renderer.DrawCallsLastFrame(), 4);

  // With a sun, casters add one shadow draw per mesh.
  scene.AddSun({0.2f, -1, 0.3f});
  renderer.Render(scene.World, kWidth, kHeight);
  // Gloss does not split the shadow draws: the 58 boxes go in one and the spheres in the other.
  // The total is 1 sky + 3 batches + 2 shadow draws = 6.
  EXPECT_EQ(renderer.StatsLastFrame().ShadowDrawCalls, 2);
  EXPECT_EQ(renderer.DrawCallsLastFrame(), 6);
}

TEST(RendererTest, ScreenshotsAreTopRowFirstPngs) {
  // Locals are destroyed in reverse order, so a context declared first outlives the renderer that
  // draws with it.
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  RenderScene scene;
  FlatLight(scene);
  scene.AddCamera({0, 0, -10}, {0, 0, 0});
  scene.AddMesh("Box", {0, -3, 0}, {1, 0, 0}, Vec3(20.0f, 2.0f, 1.0f));  // a red band low on the screen
  renderer.Render(scene.World, kWidth, kHeight);
  TempDir dir;
  ASSERT_TRUE(renderer.SaveScreenshot(dir / "shot.png"));

  int width = 0, height = 0, channels = 0;
  // The last argument asks for four bytes per pixel whatever the file stores, so the row and
  // column offsets below can step by 4. The channels variable still receives the file's own count.
  stbi_uc* png = stbi_load((dir / "shot.png").string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // Nothing is rendered between the save and this read, so both show the same frame.
  const Image image = renderer.ReadPixels();
  // The file's first row is the screen's top one.
  for (int y : {0, kHeight / 4, kHeight - 1}) {
    // Image rows count from the bottom and PNG rows from the top. With a height of 480, y = 0 is
    // file row 479 and y = 120 is file row 359.
    const stbi_uc* row = png + static_cast<size_t>(height - 1 - y) * width * 4;
    const Color c = image.At(kWidth / 2, y);
    // Offset 0 is red and offset 2 is blue, so swapped channels would show up as well as swapped
    // rows. The tiny tolerance covers float rounding, not a change of even one step in 255.
    EXPECT_NEAR(row[(kWidth / 2) * 4] / 255.0f, c.r, 1e-6f) << "row " << y;
    EXPECT_NEAR(row[(kWidth / 2) * 4 + 2] / 255.0f, c.b, 1e-6f) << "row " << y;
  }
  // The loop proves only that the file and the image agree. This ties them to the scene: ten units
  // away a vertical view of 60 degrees reaches about 5.77 up and down, so row 120 of 480 looks at
  // about y = -2.9, inside the red band around y = -3.
  EXPECT_GT(image.At(kWidth / 2, kHeight / 4).r, 0.9f);
  stbi_image_free(png);

  // The capture starts after the good save, so the message found below comes from the failing one.
  // The missing folder is not created: the call returns false and logs an error.
  Log::ScopedCapture log;
  EXPECT_FALSE(renderer.SaveScreenshot(dir / "no-such-folder" / "shot.png"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "screenshot"));
}

TEST(RendererTest, ShadersAlsoBuildAndDrawOnGles3) {
  GlContext gl(GlContext::Api::Es30);
  RM_ASSERT_GL(gl);
  Renderer renderer;
  ASSERT_TRUE(renderer.IsReady());
  EXPECT_EQ(renderer.Dialect(), GlslDialect::Es300);
  RenderScene scene;
  Camera& camera = scene.AddCamera({0, 6, -8}, {0, 0, 0});
  scene.AddSun({0.3f, -1, 0.5f});
  scene.AddMesh("Plane", {0, 0, 0}, {0.5f, 0.8f, 0.4f}, Vec3(3.0f));
  scene.AddMesh("Cone", {0, 1, 0}, {0.9f, 0.3f, 0.1f}, Vec3(1.0f, 2.0f, 1.0f));
  // Started after the renderer was built, so it counts errors logged while drawing. IsReady above
  // covers the build itself.
  Log::ScopedCapture log;
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  const Image image = renderer.ReadPixels();
  // The point sits a little in front of the cone's axis, on the camera's side, and is projected to
  // find the pixel to read.
  const Vec2 cone = PixelOf(camera, {0, 1, -0.3f});
  const Color c = image.At(static_cast<int>(cone.x), static_cast<int>(cone.y));
  // The sun's shading changes the brightness, so a ratio is tested instead of a colour. The cone's
  // material has a red to green ratio of 3, which leaves room above 1.5, while the plane's green
  // material would fail.
  EXPECT_GT(c.r, c.g * 1.5f) << Describe(c);
  EXPECT_GT(image.At(kWidth / 2, kHeight - 1).b, 0.8f) << "sky";
}

// Records what it saw, to show the order of the stages and what a pass is told.
class RecordingPass : public IRenderPass {
 public:
  // The log is held by reference and shared between passes, so the names from several passes end
  // up in one sequence. It has to be alive whenever Draw runs.
  RecordingPass(RenderStage stage, std::vector<std::string>& log, std::string name)
      : _stage(stage), _log(log), _name(std::move(name)) {}
  RenderStage Stage() const override { return _stage; }
  void Draw(RenderFrame& frame) override {
    _log.push_back(_name);
    Width = frame.Width;
    SawCamera = frame.Camera != nullptr;
    // The pass draws nothing and just reports two calls, which makes its share of the frame's
    // total easy to tell from the sky's single call.
    frame.CountDrawCall(2);
  }
  int Width = 0;
  bool SawCamera = false;

 private:
  RenderStage _stage;
  std::vector<std::string>& _log;
  std::string _name;
};

TEST(RendererTest, AddedPassesRunByStageAndCountTheirDraws) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  std::vector<std::string> order;
  auto ui = std::make_unique<RecordingPass>(RenderStage::Overlay, order, "ui");
  // Taken before the move: ownership goes to the renderer but the object stays at its address, so
  // the reference is good for as long as the renderer keeps the pass.
  RecordingPass& uiPass = *ui;
  // The passes are added in the reverse of the expected order, so the result cannot come from the
  // order of adding.
  renderer.AddPass(std::move(ui));
  renderer.AddPass(std::make_unique<RecordingPass>(RenderStage::Transparent, order, "particles"));
  renderer.AddPass(std::make_unique<RecordingPass>(RenderStage::Opaque, order, "decals"));
  RenderScene scene;
  scene.AddCamera({0, 0, -5}, {0, 0, 0});
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(order, (std::vector<std::string>{"decals", "particles", "ui"}));
  EXPECT_EQ(uiPass.Width, kWidth);
  EXPECT_TRUE(uiPass.SawCamera);
  // The scene has no meshes, so the total is the sky plus two reported calls from each of three
  // passes: 7.
  EXPECT_EQ(renderer.DrawCallsLastFrame(), 1 + 3 * 2);

  // Without a camera only the overlays draw, with one warning.
  RenderScene empty;
  order.clear();
  Log::ScopedCapture log;
  // Two frames without a camera: the overlay runs in both, but the warning is logged for the first
  // alone.
  renderer.Render(empty.World, kWidth, kHeight);
  renderer.Render(empty.World, kWidth, kHeight);
  EXPECT_EQ(order, (std::vector<std::string>{"ui", "ui"}));
  EXPECT_FALSE(uiPass.SawCamera);
  EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
}

TEST(RendererTest, AMeshThatCannotBeMadeIsReportedOnceAndSkipped) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  TempDir dir;
  dir.Write("models/hut.obj", "v -1 0 0\nv 0 2 0\nv 1 0 0\nf 1 2 3\n");
  // The path arrives as the mesh name given to AddMesh and is looked up under the temporary
  // folder, so the test needs no real content. The lambda captures dir by reference and can be
  // called only while dir lives.
  renderer.Meshes().SetModelLoader([&](const std::string& path) -> std::shared_ptr<const Model> {
    ContentErrors errors;
    return ReadModelFile(ContentRoot(dir.Path()), path, errors);
  });
  RenderScene scene;
  FlatLight(scene);
  Camera& camera = scene.AddCamera({0, 1, -5}, {0, 1, 0});
  scene.AddMesh("Pyramid", {0, 0, 0}, Color::White());
  scene.AddMesh("models/hut.obj", {0, 0, 0}, {0.9f, 0.5f, 0});
  Log::ScopedCapture log;
  renderer.Render(scene.World, kWidth, kHeight);
  // The second frame asks for the same broken mesh again. The error count of 1 shows that a
  // failure is remembered and not reported per frame.
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Pyramid"));
  EXPECT_EQ(renderer.StatsLastFrame().Objects, 1);
  // At height 0.7 the triangle, 2 high and 2 wide at its base, still reaches 0.65 to each side, so
  // this pixel is well inside it. Flat light lets the material colour be compared directly.
  const Vec2 hut = PixelOf(camera, {0, 0.7f, 0});
  EXPECT_TRUE(
      PixelNear(renderer.ReadPixels(), static_cast<int>(hut.x), static_cast<int>(hut.y), {0.9f, 0.5f, 0}, 0.02f));
}

}  // namespace
}  // namespace Tests
