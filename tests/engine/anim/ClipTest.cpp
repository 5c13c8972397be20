/*
 * Reads clip and controller JSON from strings and checks the values that come out, or the place
 * the first error points at when the text is refused. Good clips go one of two ways: into a
 * one-state controller on an AnimRig, where Play picks the moment and Advance(0) writes the pose
 * to the scene, or straight through Sample with no scene at all. Float and colour tracks are
 * checked against the registered component types while the text is read, so Fade is registered
 * before its clip is parsed.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationFiles.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

using Engine::ContentErrors;

std::shared_ptr<Engine::AnimationClip> Read(const std::string& text, ContentErrors& errors) {
  return Engine::ReadAnimationClip(text, "animations/test.clip.json", errors);
}

TEST(ClipTest, SamplesPositionRotationScaleAndActive) {
  ContentErrors errors;
  auto clip = Read(R"({"length": 2, "loop": true, "tracks": [
      {"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 2, 0, 0], [2, 0, 0, 0]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0, 90, 0]]},
      {"path": "Arm/Hand", "property": "scale", "keys": [[0, 1, 1, 1], [2, 3, 1, 1]]},
      {"path": "Hat", "property": "active", "keys": [[0, true], [1.5, false]]}]})",
                   errors);
  // errors is empty on success, where front() would be undefined; the message after << is
  // evaluated only when the assertion fails.
  ASSERT_TRUE(clip) << errors.front().ToString();

  Tests::AnimRig rig;
  Engine::SceneObject& hand = rig.World.CreateObject("Hand", &rig.Arm);
  Engine::SceneObject& hat = rig.World.CreateObject("Hat", &rig.Root);
  auto controller = std::make_shared<Engine::AnimatorController>();
  controller->States.push_back({"Only", clip, 1.0f, "", ""});
  rig.Anim.SetController(controller);

  struct Expect {
    float At;
    float X, Yaw, ScaleX;
    bool HatActive;
  };
  // Keys blend linearly except for active, which steps. At 1.6 the arm is 0.6 of the way from x 2
  // back to 0, so 0.8; yaw is 90 * 1.6 / 2 = 72; scale is 1 + 2 * 0.8 = 2.6; and the hat went off
  // at 1.5.
  const Expect expects[] = {{0.5f, 1.0f, 22.5f, 1.5f, true},
                            {1.0f, 2.0f, 45.0f, 2.0f, true},
                            {1.6f, 0.8f, 72.0f, 2.6f, false},
                            {2.5f, 1.0f, 22.5f, 1.5f, true}};  // wrapped into the second loop
  for (const Expect& e : expects) {
    // Play takes its start as a fraction of the clip, hence the division by the length of 2: 2.5
    // seconds becomes 1.25, a quarter into the second loop. Advance(0) then applies the pose
    // without moving time on.
    rig.Anim.Play("Only", 0, e.At / 2.0f);
    rig.Anim.Advance(0.0f);
    EXPECT_NEAR(rig.ArmPosition().x, e.X, 1e-4f) << e.At;
    EXPECT_NEAR(rig.Arm.GetTransform().LocalEulerAngles().y, e.Yaw, 1e-2f) << e.At;
    EXPECT_NEAR(hand.GetTransform().LocalScale().x, e.ScaleX, 1e-4f) << e.At;
    EXPECT_EQ(hat.ActiveSelf(), e.HatActive) << e.At;
  }
}

// Stands in for a UI widget: a float and a colour field declared for content.
struct Fade : Engine::SceneComponent {
  // Both defaults differ from what the test expects at 0.25, so a track that never reached its
  // field would fail.
  float Alpha = 1.0f;
  Engine::Color Tint = Engine::Color::White();
  static void Describe(Engine::FieldList<Fade>& f) {
    // A track's "field" is matched against these strings, and the member's type has to fit the
    // track's property.
    f.Field("Alpha", &Fade::Alpha);
    f.Field("Tint", &Fade::Tint);
  }
};

TEST(ClipTest, FloatAndColourTracksDriveDeclaredFields) {
  Engine::ComponentTypes().Register<Fade>("ClipTestFade");
  ContentErrors errors;
  auto clip = Read(R"({"length": 1, "loop": false, "tracks": [
      {"path": "Arm", "property": "float", "component": "ClipTestFade", "field": "Alpha", "keys": [[0, 0], [1, 1]]},
      {"path": "Arm", "property": "color", "component": "ClipTestFade", "field": "Tint",
       "keys": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 0.5]]}]})",
                   errors);
  ASSERT_TRUE(clip) << errors.front().ToString();
  Tests::AnimRig rig;
  Fade& fade = rig.Arm.AddComponent<Fade>();
  auto controller = std::make_shared<Engine::AnimatorController>();
  controller->States.push_back({"Show", clip, 1.0f, "", ""});
  rig.Anim.SetController(controller);
  // The clip lasts one second, so 0.25 is also the time. The tint's alpha runs from 1 to 0.5,
  // which gives 1 - 0.5 * 0.25 = 0.875.
  rig.Anim.Play("Show", 0, 0.25f);
  rig.Anim.Advance(0.0f);
  EXPECT_NEAR(fade.Alpha, 0.25f, 1e-5f);
  EXPECT_NEAR(fade.Tint.r, 0.75f, 1e-5f);
  EXPECT_NEAR(fade.Tint.b, 0.25f, 1e-5f);
  EXPECT_NEAR(fade.Tint.a, 0.875f, 1e-5f);

  // The first names a type that is not registered; the second names a real component, but Tint is
  // a colour and the track is a float.
  for (const char* bad : {R"({"length": 1, "tracks": [{"property": "float", "component": "Nope", "field": "Alpha",
                              "keys": [[0, 1]]}]})",
                          R"({"length": 1, "tracks": [{"property": "float", "component": "ClipTestFade",
                              "field": "Tint", "keys": [[0, 1]]}]})"}) {
    ContentErrors e;
    EXPECT_EQ(Read(bad, e), nullptr) << bad;
    ASSERT_FALSE(e.empty());
    // Only the track's prefix is compared, which leaves open whether the reader blames the
    // component or the field.
    EXPECT_EQ(e.front().Pointer.substr(0, 10), "/tracks/0/") << e.front().ToString();
  }
}

TEST(ClipTest, NonLoopingClipHoldsItsLastKey) {
  ContentErrors errors;
  auto clip = Read(R"({"length": 1, "loop": false, "tracks": [
      {"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 5, 0, 0]]}]})",
                   errors);
  ASSERT_TRUE(clip);
  // Sample takes seconds. Without a loop, a time past the end gives the last key and a negative
  // one the first, with no wrapping or extrapolation.
  EXPECT_NEAR(clip->Sample(3.0f).front().Value.x, 5.0f, 1e-5f);
  EXPECT_NEAR(clip->Sample(-1.0f).front().Value.x, 0.0f, 1e-5f);
}

TEST(ClipTest, ARotationThatHoldsOneAngleIsWorkedOutOnceAndSamplesTheSame) {
  ContentErrors errors;
  auto clip = Read(R"({"length": 1, "loop": true, "tracks": [
      {"path": "Body", "property": "rotation", "keys": [[0, 10, 20, 30]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, 15, 0, 5], [0.5, 15, 0, 5], [1, 15, 0, 5]]},
      {"path": "Leg", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
      {"path": "Hat", "property": "position", "keys": [[0, 1, 2, 3]]}]})",
                   errors);
  ASSERT_TRUE(clip) << errors.front().ToString();
  const auto& tracks = clip->Tracks;
  ASSERT_EQ(tracks.size(), 4u);
  // A single key counts as held, and so do several keys with equal angles.
  EXPECT_TRUE(tracks[0].HeldRotation.has_value());
  EXPECT_TRUE(tracks[1].HeldRotation.has_value());
  EXPECT_FALSE(tracks[2].HeldRotation.has_value()) << "its angle moves";
  EXPECT_FALSE(tracks[3].HeldRotation.has_value()) << "not a rotation";
  // 1.4 lies past the end, so the tracks are also checked after wrapping to 0.4.
  for (float at : {0.0f, 0.3f, 0.75f, 1.4f}) {
    const Engine::Pose pose = clip->Sample(at);
    ASSERT_EQ(pose.size(), 4u);
    // The fourth track is a position, so its value is no set of angles. The comparison is exact: a
    // held rotation must equal the one worked out from the sampled angles to the last bit.
    for (size_t i = 0; i < 3; ++i) {
      const Engine::Quat expected = Engine::Math::Euler(Engine::Vec3(pose[i].Value));
      EXPECT_EQ(pose[i].Rotation, expected) << "track " << i << " at " << at;
    }
  }
}

TEST(ClipTest, BadFilesNameThePlace) {
  struct Case {
    const char* Text;
    const char* Pointer;
  };
  // A position key is a time and three numbers, so [0, 1, 2] is one short. Key times may not go
  // backwards, and the later key is the one blamed.
  const Case cases[] = {
      {R"({"length": 1, "tracks": [{"path": "A", "property": "colour", "keys": [[0, 1, 2, 3]]}]})",
       "/tracks/0/property"},
      {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, 1, 2]]}]})", "/tracks/0/keys/0"},
      {R"({"length": 1, "tracks": [{"property": "position", "keys": [[1, 0, 0, 0], [0, 0, 0, 0]]}]})",
       "/tracks/0/keys/1"},
      {R"({"length": 0, "tracks": []})", "/length"},
      {R"({"length": 1, "tracks": [], "speed": 2})", "/speed"},
      {R"({"length": 1, "tracks": [)", ""},
  };
  for (const Case& c : cases) {
    ContentErrors errors;
    EXPECT_EQ(Read(c.Text, errors), nullptr) << c.Text;
    ASSERT_FALSE(errors.empty()) << c.Text;
    EXPECT_EQ(errors.front().Pointer, c.Pointer) << c.Text;
    EXPECT_EQ(errors.front().File, "animations/test.clip.json");
  }
}

TEST(ClipTest, BadControllersNameThePlace) {
  struct Case {
    const char* Text;
    const char* Pointer;
  };
  // Names must resolve: default state, transition ends, parameters and clips. "any" is accepted as
  // a source, a float parameter refuses the mode "if", and a transition with neither an exit time
  // nor conditions is refused as a whole.
  const Case cases[] = {
      {R"({"states": []})", "/states"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})", "/transitions/0/to"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
          "conditions": [{"parameter": "Nope"}]}]})",
       "/transitions/0/conditions/0/parameter"},
      {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
          "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "F", "mode": "if"}]}]})",
       "/transitions/0/conditions/0/mode"},
      {R"({"parameters": [{"name": "F", "type": "vector"}], "states": [{"name": "A"}]})", "/parameters/0/type"},
      {R"({"states": [{"name": "A", "speedParameter": "Q"}]})", "/states/0/speedParameter"},
      {R"({"states": [{"name": "A", "clip": "missing.clip.json"}]})", "/states/0/clip"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0"},
  };
  Engine::AssetCache cache;
  // Every load yields null, so the clip case fails without touching the disk.
  cache.SetLoader([](const std::string&) { return std::shared_ptr<Engine::Asset>(); });
  for (const Case& c : cases) {
    ContentErrors errors;
    EXPECT_EQ(Engine::ReadAnimatorController(c.Text, "animations/x.controller.json", errors, cache), nullptr) << c.Text;
    ASSERT_FALSE(errors.empty()) << c.Text;
    EXPECT_EQ(errors.front().Pointer, c.Pointer) << c.Text;
  }
}

}  // namespace
