/*
 * Copies a small prefab tree and checks what the copy shares with the original. Each component
 * type lists its fields in Describe, and it is those fields, not the other members, that carry
 * over. References to objects inside the tree must lead to their copies, while references to the
 * outside stay as they are, and this has to be settled before Awake runs. The fixture builds the
 * prefab anew for each test, and the tests vary the parent, the active state and the component
 * types before looking at the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

struct Piece : SceneComponent {
  int Number = 0;
  int Awakes = 0;  // runtime state: not a field, so copies start from zero
  void Awake() override { ++Awakes; }
  static void Describe(FieldList<Piece>& f) { f.Field("Number", &Piece::Number); }
};

// Holds a reference in each of the forms tested: one object, one component, and a list of each.
// Speed is plain data, with a default that differs from the prefab's 4.5 so a field that was not
// copied would show.
struct Wiring : SceneComponent {
  ObjectHandle Other;
  ComponentHandle<Piece> OtherPiece;
  std::vector<ObjectHandle> Others;
  std::vector<ComponentHandle<Piece>> OtherPieces;
  float Speed = 1.0f;
  // What the references looked like when Awake ran.
  bool AwakeSawCopies = false;
  // Gives true only if Other already leads to an object below this one. A copy still pointing at
  // the original's arm would see a foreign tree and give false. The flag is not listed in
  // Describe, so a copy cannot inherit it.
  void Awake() override {
    AwakeSawCopies = Other.Get() != nullptr && Other.Get()->GetTransform().IsChildOf(GetTransform());
  }
  static void Describe(FieldList<Wiring>& f) {
    f.Field("Other", &Wiring::Other)
        .Field("OtherPiece", &Wiring::OtherPiece)
        .Field("Others", &Wiring::Others)
        .Field("OtherPieces", &Wiring::OtherPieces)
        .Field("Speed", &Wiring::Speed);
  }
};

struct Unregistered : SceneComponent {};

// prefab [Wiring]
// ├─ arm [Piece 1]
// └─ leg (inactive) [Piece 2, disabled]
// outside [Piece 3]
struct InstantiateTest : ::testing::Test {
  // The numbers 1, 2 and 3 tell the pieces apart. The leg is both inactive and holds a disabled
  // component, because the two flags are copied separately.
  void SetUp() override {
    ComponentTypes().Register<Piece>("Piece");
    ComponentTypes().Register<Wiring>("Wiring");
    Arm.AddComponent<Piece>().Number = 1;
    Piece& legPiece = Leg.AddComponent<Piece>();
    legPiece.Number = 2;
    legPiece.SetEnabled(false);
    Leg.SetActive(false);
    Outside.AddComponent<Piece>().Number = 3;
    Prefab.SetLayer(8);
    Arm.GetTransform().SetLocalPosition({1, 2, 3});
    Arm.GetTransform().SetLocalScale({2, 2, 2});
    // Added after the other pieces exist, so its references can be filled from them at once.
    Wiring& w = Prefab.AddComponent<Wiring>();
    w.Other = Arm.Handle();
    w.OtherPiece = Arm.GetComponent<Piece>();
    // Mixes a target inside the tree, one outside and an inactive one, so the order of the list
    // and the rule for each entry are checked together.
    w.Others = {Arm.Handle(), Outside.Handle(), Leg.Handle()};
    w.OtherPieces = {Leg.GetComponent<Piece>(), Outside.GetComponent<Piece>()};
    w.Speed = 4.5f;
  }
  // Declared before the objects, whose references are initialised from its world.
  SceneRig Rig;
  SceneObject& Prefab = Rig.World.CreateObject("prefab");
  SceneObject& Arm = Rig.World.CreateObject("arm", &Prefab);
  SceneObject& Leg = Rig.World.CreateObject("leg", &Prefab);
  SceneObject& Outside = Rig.World.CreateObject("outside");
};

TEST_F(InstantiateTest, CopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
  SceneObject& holder = Rig.World.CreateObject("holder");
  // An offset parent makes local and world positions differ: the arm's local x stays 1 while its
  // world x becomes 10 + 1 = 11.
  holder.GetTransform().SetLocalPosition({10, 0, 0});
  SceneObject& copy = Rig.World.Instantiate(Prefab, &holder);

  EXPECT_EQ(copy.Parent(), &holder);
  EXPECT_EQ(copy.Layer(), 8);
  SceneObject* arm = copy.Find("arm");
  SceneObject* leg = copy.Find("leg");
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(leg, nullptr);
  EXPECT_NE(arm, &Arm);
  EXPECT_EQ(arm->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(arm->GetTransform().Position(), Vec3(11, 2, 3));
  EXPECT_EQ(arm->GetTransform().LocalScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(leg->ActiveSelf());
  EXPECT_FALSE(leg->GetComponent<Piece>()->Enabled());
  EXPECT_EQ(leg->GetComponent<Piece>()->Number, 2);

  const Wiring& w = *copy.GetComponent<Wiring>();
  EXPECT_EQ(w.Speed, 4.5f);
  EXPECT_EQ(w.Other.Get(), arm);
  EXPECT_EQ(w.OtherPiece.Get(), arm->GetComponent<Piece>());
  ASSERT_EQ(w.Others.size(), 3u);
  EXPECT_EQ(w.Others[0].Get(), arm);
  EXPECT_EQ(w.Others[1].Get(), &Outside);  // outside the tree: kept
  EXPECT_EQ(w.Others[2].Get(), leg);       // inactive objects are part of the tree too
  ASSERT_EQ(w.OtherPieces.size(), 2u);
  EXPECT_EQ(w.OtherPieces[0].Get(), leg->GetComponent<Piece>());
  EXPECT_EQ(w.OtherPieces[1].Get(), Outside.GetComponent<Piece>());
  // Shows the order of the work: the references were already redirected when the copy's Awake ran.
  EXPECT_TRUE(w.AwakeSawCopies);

  // The original is untouched.
  const Wiring& original = *Prefab.GetComponent<Wiring>();
  EXPECT_EQ(original.Other.Get(), &Arm);
  EXPECT_EQ(original.OtherPiece.Get(), Arm.GetComponent<Piece>());
}

TEST_F(InstantiateTest, CopiesWakeUpAsNewObjectsDo) {
  SceneObject& copy = Rig.World.Instantiate(Prefab);
  EXPECT_EQ(copy.Parent(), nullptr);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_EQ(copy.Find("arm")->GetComponent<Piece>()->Awakes, 1);
  EXPECT_EQ(copy.Find("leg")->GetComponent<Piece>()->Awakes, 0);  // its object is inactive

  // With false the copy's root is inactive, so even the active arm does not wake until SetActive
  // is called. Awake then runs at once, while Start waits for the next frame.
  SceneObject& asleep = Rig.World.Instantiate(Prefab, nullptr, false);
  EXPECT_FALSE(asleep.ActiveSelf());
  Piece& part = *asleep.Find("arm")->GetComponent<Piece>();
  EXPECT_EQ(part.Awakes, 0);
  asleep.SetActive(true);
  EXPECT_EQ(part.Awakes, 1);
  Rig.Frame();
  EXPECT_TRUE(part.HasStarted());
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
  // Placed beside a registered Piece, to show that the unknown component alone is dropped: its
  // object and its neighbour are still copied.
  Arm.AddComponent<Unregistered>();
  Log::ScopedCapture capture;
  SceneObject& copy = Rig.World.Instantiate(Prefab);
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "is not a registered component type"));
  EXPECT_EQ(copy.Find("arm")->GetComponent<Unregistered>(), nullptr);
  EXPECT_NE(copy.Find("arm")->GetComponent<Piece>(), nullptr);
}

TEST_F(InstantiateTest, CopyOfACopyRemapsToItsOwnTree) {
  SceneObject& first = Rig.World.Instantiate(Prefab);
  // The source is now a copy, whose references lead into its own tree. They must be redirected
  // relative to first, not to the prefab, and first must keep its own.
  SceneObject& second = Rig.World.Instantiate(first);
  EXPECT_EQ(second.GetComponent<Wiring>()->Other.Get(), second.Find("arm"));
  EXPECT_EQ(first.GetComponent<Wiring>()->Other.Get(), first.Find("arm"));
}

}  // namespace
}  // namespace Tests
