// The render components without any GL context: they load from content, keep
// their values, and recolour, exactly as in a headless run.
#include <gtest/gtest.h>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetCache.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

std::shared_ptr<Material> MakeMaterial(const Color& color, const std::string& texture = "", float smoothness = 0.2f) {
  auto m = std::make_shared<Material>();
  m->Color = color;
  m->Texture = texture;
  m->Smoothness = smoothness;
  // The path is set by hand because no file is read; the renderer's reference then reports it as
  // if the asset had been loaded.
  m->SetPath("settings/test.json");
  return m;
}

// A renderer shows either a shared material or values of its own. Two renderers on one asset show
// that changing one of them does not write through to the asset.
TEST(MeshRendererTest, SharedMaterialsAndOwnValues) {
  RenderScene scene;
  MeshRenderer& a = scene.AddMesh("Box", {0, 0, 0}, Color::White());
  MeshRenderer& b = scene.AddMesh("Box", {0, 0, 0}, Color::White());
  const auto wood = MakeMaterial({0.6f, 0.4f, 0.2f}, "textures/wood.png", 0.1f);
  a.SetMaterial(wood);
  b.SetMaterial(wood);
  // Compares pointers: both renderers refer to the one asset and hold no copy of it.
  EXPECT_EQ(a.SharedMaterial(), wood.get());
  EXPECT_EQ(a.Material.Path, "settings/test.json");
  EXPECT_EQ(a.CurrentMaterial(), wood->Values());

  // Recolouring one keeps its texture and gloss and leaves the shared asset and the other renderer alone.
  a.SetColor({1, 0, 0});
  // SetColor lets go of the shared asset after taking over its values, so the texture and the 0.1
  // smoothness survive while the colour changes.
  EXPECT_EQ(a.SharedMaterial(), nullptr);
  EXPECT_EQ(a.CurrentMaterial(), (MaterialValues{{1, 0, 0}, "textures/wood.png", 0.1f}));
  EXPECT_EQ(wood->Color, (Color{0.6f, 0.4f, 0.2f}));
  EXPECT_EQ(b.CurrentMaterial(), wood->Values());

  // A reference that never loaded shows the renderer's own values.
  AssetRef<Material> missing;
  // A path with no loaded asset behind it. The renderer has to fall back to its own fields and not
  // show the values of the wood it held before.
  missing.Path = "settings/missing.json";
  b.SetMaterial(missing);
  b.Color = {0, 0, 1};
  EXPECT_EQ(b.CurrentMaterial().Color, (Color{0, 0, 1}));
  // An alpha of 0.5 makes the values see-through; the wood's colour, given without an alpha,
  // counts as opaque.
  EXPECT_TRUE((MaterialValues{{1, 1, 1, 0.5f}, "", 0}).IsTransparent());
  EXPECT_FALSE(wood->Values().IsTransparent());
}

// The parts are nested (head under body, eye under head), so the character has to search its whole
// subtree and not just its direct children.
TEST(CharacterRendererTest, RecoloursEveryPartButTheKeptOnes) {
  RenderScene scene;
  SceneObject& rig = scene.World.CreateObject("Runner");
  CharacterRenderer& character = rig.AddComponent<CharacterRenderer>();
  MeshRenderer& body = scene.AddMesh("Capsule", {0, 1, 0}, Color::White(), Vec3(1), &rig);
  MeshRenderer& head = scene.AddMesh("Sphere", {0, 1, 0}, Color::White(), Vec3(1), &body.Object());
  MeshRenderer& eye = scene.AddMesh("Sphere", {0, 0, 0.4f}, Color::Black(), Vec3(0.2f), &head.Object());
  eye.KeepMaterial = true;
  MeshRenderer& hiddenArm = scene.AddMesh("Capsule", {0.5f, 0, 0}, Color::White(), Vec3(0.3f), &body.Object());
  hiddenArm.Object().SetActive(false);
  // Body, head and the hidden arm. The inactive arm counts, so that it has the right colour when
  // it is shown later, while the eye is left out by KeepMaterial.
  EXPECT_EQ(character.Parts().size(), 3u);
  // Empty until a material or colour is set on the character, even though its parts already have
  // colours of their own.
  EXPECT_FALSE(character.CurrentMaterial().has_value());

  const auto blue = MakeMaterial({0.1f, 0.3f, 1.0f});
  character.SetMaterial(blue);
  for (MeshRenderer* part : {&body, &head, &hiddenArm}) EXPECT_EQ(part->SharedMaterial(), blue.get());
  EXPECT_EQ(eye.CurrentMaterial().Color, Color::Black());
  EXPECT_EQ(character.SharedMaterial(), blue.get());

  character.SetColor({1, 0.8f, 0});
  for (MeshRenderer* part : {&body, &head, &hiddenArm}) {
    EXPECT_EQ(part->CurrentMaterial().Color, (Color{1, 0.8f, 0}));
    // Recolouring the character detaches each part from the shared asset, as SetColor does on a
    // single renderer.
    EXPECT_EQ(part->SharedMaterial(), nullptr);
  }
  EXPECT_EQ(eye.CurrentMaterial().Color, Color::Black());
  EXPECT_EQ(character.CurrentMaterial()->Color, (Color{1, 0.8f, 0}));
}

TEST(RenderComponentsTest, LoadFromContentWithNoContext) {
  // Must come before the scene is read: the files name their components and materials by type, and
  // those names are looked up among the registered types.
  RegisterRenderTypes();
  // Content is written to a temporary folder, so the test goes through the real file reading
  // without depending on the program's own content.
  TempDir dir;
  dir.Write("settings/red.json", R"({"type": "Material", "Color": "#ff0000", "Smoothness": 0.6})");
  dir.Write("settings/team.json", R"({"type": "Material", "Color": [0, 0.5, 1, 1]})");
  dir.Write("models/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  dir.Write("scenes/main.json", R"({"objects": [
    {"name": "Camera", "position": [0, 8, -10], "rotation": [35, 0, 0],
     "components": [{"type": "Camera", "FieldOfView": 50, "NearClipPlane": 0.5, "FarClipPlane": 200}]},
    {"name": "Sun", "rotation": [50, 30, 0],
     "components": [{"type": "Light", "Color": "#fff4e0", "Intensity": 1.2, "Shadows": false}]},
    {"name": "Environment",
     "components": [{"type": "RenderSettings", "SkyTopColor": "#3080f0", "FogStart": 20, "FogEnd": 90}]},
    {"name": "Crate", "components": [{"type": "MeshRenderer", "Mesh": "Box", "Material": "settings/red.json",
                                      "CastShadows": false}]},
    {"name": "Tree", "components": [{"type": "MeshRenderer", "Mesh": "models/tri.obj", "Color": [0.2, 0.8, 0.3, 1]}]},
    {"name": "Runner", "components": [{"type": "CharacterRenderer", "Material": "settings/team.json"}],
     "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "Mesh": "Capsule"}]},
                  {"name": "Eye", "components": [{"type": "MeshRenderer", "Mesh": "Sphere", "Color": "#000000",
                                                   "KeepMaterial": true}]}]}
  ]})");
  const ContentRoot root(dir.Path());
  AssetCache cache;
  ContentErrors errors;
  auto tree = ReadSceneFile(root, "scenes/main.json", errors, cache);
  ASSERT_NE(tree, nullptr);
  // errors[0] is evaluated only when the assertion fails, and then the list has at least one
  // entry.
  ASSERT_TRUE(errors.empty()) << errors[0].ToString();
  RenderScene scene;
  // Reading gives a tree of content; the live objects and their components, which the checks below
  // look up, come from this call.
  InstantiateTree(scene.World, *tree);

  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->FieldOfView, 50.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane, 200.0f);
  // Projection works headless too, on the default portrait screen.
  EXPECT_EQ(camera->PixelWidth(), 540);
  EXPECT_EQ(camera->PixelHeight(), 960);
  // A point straight ahead must fall on the middle column, 540 / 2 = 270, whatever the camera's 35
  // degree pitch.
  const Vec3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 10.0f;
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead).x, 270.0f, 1e-2f);

  const Light& sun = *scene.World.FindObject("Sun")->GetComponent<Light>();
  EXPECT_FLOAT_EQ(sun.Intensity, 1.2f);
  EXPECT_FALSE(sun.Shadows);
  // The light shines along its object's forward axis, so the rotation in the content is what aims
  // it.
  EXPECT_LT(Math::Distance(sun.Direction(), sun.GetTransform().Forward()), 1e-5f);
  const RenderSettings& env = *scene.World.FindObject("Environment")->GetComponent<RenderSettings>();
  EXPECT_FLOAT_EQ(env.FogEnd, 90.0f);
  // The blue byte of #3080f0 is 0xf0, or 240 of 255.
  EXPECT_NEAR(env.SkyTopColor.b, 240.0f / 255.0f, 1e-5f);

  const MeshRenderer& crate = *scene.World.FindObject("Crate")->GetComponent<MeshRenderer>();
  // The reference was resolved while loading, so the renderer holds the asset and not just its
  // path.
  ASSERT_NE(crate.SharedMaterial(), nullptr);
  EXPECT_EQ(crate.CurrentMaterial().Color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(crate.CurrentMaterial().Smoothness, 0.6f);
  EXPECT_FALSE(crate.CastShadows);
  // Not given in the content, so this is the default; turning off CastShadows does not affect it.
  EXPECT_TRUE(crate.ReceiveShadows);
  // The mesh stays a path here. Nothing has been drawn, so no GL mesh is needed to hold it.
  EXPECT_EQ(scene.World.FindObject("Tree")->GetComponent<MeshRenderer>()->Mesh, "models/tri.obj");

  // The character's material reached its parts when it woke; the eye kept its own.
  EXPECT_EQ(scene.World.FindObject("Runner/Body")->GetComponent<MeshRenderer>()->CurrentMaterial().Color,
            (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(scene.World.FindObject("Runner/Eye")->GetComponent<MeshRenderer>()->CurrentMaterial().Color,
            Color::Black());

  // Model files are assets of the content layer's models/ folder.
  auto model = std::dynamic_pointer_cast<const Model>(ReadAssetFile(root, "models/tri.obj", errors, cache));
  // Null both when the read fails and when the asset is of another type, since the cast gives null
  // for either.
  ASSERT_NE(model, nullptr);
  // The file's single face has three corners, which makes one triangle.
  EXPECT_EQ(model->Mesh.TriangleCount(), 1u);
}

}  // namespace
}  // namespace Tests
