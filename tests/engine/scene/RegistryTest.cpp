/*
 * Describes sample component and settings types to the type registries, then reads, writes, copies
 * and rewrites their fields through the descriptors alone. Each type lists its fields in a static
 * Describe; registration turns that into a descriptor holding kinds, defaults and accessors, which
 * the tests look up by name. The fixture registers the types before every test, and the checks
 * cover both accepted values and refused ones.
 */
#include <gtest/gtest.h>

#include "engine/scene/TypeRegistry.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// The values have gaps, so a mix-up between an entry's position and its value shows: Fast is third
// in the list but has the value 7.
enum class Mode { Off = 0, Slow = 3, Fast = 7 };

struct RaceSettings : SettingsAsset {
  float TopSpeed = 8.0f;
  static void Describe(FieldList<RaceSettings>& f) { f.Field("TopSpeed", &RaceSettings::TopSpeed); }
};
// An asset that is no RaceSettings, used to prove that asset fields check the type.
struct OtherAsset : Asset {};

struct Target : SceneComponent {
  int Value = 0;
  static void Describe(FieldList<Target>& f) { f.Field("Value", &Target::Value); }
};

// Has fields of each kind the tests exercise, single and as lists. The initial values double as
// the expected defaults, so a change here, or in the order of Describe, must be matched in the
// table of ListsDeclaredFieldsWithKindsAndDefaults.
struct Sample : SceneComponent {
  bool Flag = true;
  int Count = 3;
  float Speed = 1.5f;
  std::string Label = "plank";
  Vec2 Size{1, 2};
  Vec3 Offset{0, 1, 0};
  Quat Turn = Math::Euler(0, 90, 0);
  Color Tint = Color::White();
  Mode Gait = Mode::Slow;
  std::vector<Mode> Gaits{Mode::Off, Mode::Fast};
  ObjectHandle Holder;
  ComponentHandle<Target> Link;
  AssetRef<RaceSettings> Settings;
  std::vector<float> Weights{1, 2};
  std::vector<ObjectHandle> Stops;
  std::vector<AnyComponentHandle> Anything;

  static void Describe(FieldList<Sample>& f) {
    // The first entry spells out the pair type so that the type of the list can be deduced. The
    // same names serve the single field and the list field.
    const auto modes = {
        std::pair<std::string_view, Mode>{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}};
    f.Field("Flag", &Sample::Flag)
        .Field("Count", &Sample::Count)
        .Field("Speed", &Sample::Speed)
        .Field("Label", &Sample::Label)
        .Field("Size", &Sample::Size)
        .Field("Offset", &Sample::Offset)
        .Field("Turn", &Sample::Turn)
        .Field("Tint", &Sample::Tint)
        .Enum("Gait", &Sample::Gait, modes)
        .Enum("Gaits", &Sample::Gaits, modes)
        .Field("Holder", &Sample::Holder)
        .Field("Link", &Sample::Link)
        .Field("Settings", &Sample::Settings)
        .Field("Weights", &Sample::Weights)
        .Field("Stops", &Sample::Stops)
        .Field("Anything", &Sample::Anything);
  }
};

// A base with its own fields and a derived type whose constructor changes one:
// defaults come from the registered type's fresh instance.
struct Mover : SceneComponent {
  float Speed = 1.0f;
  static void Describe(FieldList<Mover>& f) { f.Field("Speed", &Mover::Speed); }
};
struct FastMover : Mover {
  // Runs after Mover's own initialiser, so the default recorded for FastMover must be 9, not 1.
  FastMover() { Speed = 9.0f; }
  int Lanes = 2;
  // Including the base first puts Speed at index 0 and Lanes at index 1, which the test below
  // relies on.
  static void Describe(FieldList<FastMover>& f) { f.Include<Mover>().Field("Lanes", &FastMover::Lanes); }
};

// SetUp runs before each test, so one process may register the same names many times. That works
// because registering a type again returns the descriptor it already has.
struct RegistryTest : ::testing::Test {
  void SetUp() override {
    ComponentTypes().Register<Target>("Target");
    ComponentTypes().Register<Sample>("Sample");
    ComponentTypes().Register<FastMover>("FastMover");
    SettingsTypes().Register<RaceSettings>("RaceSettings");
  }
  // Dereferences the lookup directly, which relies on SetUp having registered the type.
  const TypeDescriptor<SceneComponent>& SampleType() const { return *ComponentTypes().Find("Sample"); }
  SceneRig Rig;
};

TEST_F(RegistryTest, ListsDeclaredFieldsWithKindsAndDefaults) {
  struct Expected {
    const char* Name;
    FieldKind Kind;
    bool IsList;
    // Enum defaults are held as plain integers, so Gait expects 3 and Gaits expects 0 and 7.
    FieldValue Default;
  };
  const std::vector<Expected> expected = {
      {"Flag", FieldKind::Bool, false, true},
      {"Count", FieldKind::Int, false, 3},
      {"Speed", FieldKind::Float, false, 1.5f},
      {"Label", FieldKind::String, false, "plank"},
      {"Size", FieldKind::Vec2, false, Vec2(1, 2)},
      {"Offset", FieldKind::Vec3, false, Vec3(0, 1, 0)},
      {"Turn", FieldKind::Quat, false, Math::Euler(0, 90, 0)},
      {"Tint", FieldKind::Color, false, Color::White()},
      {"Gait", FieldKind::Enum, false, 3},
      {"Gaits", FieldKind::Enum, true, FieldValueList{0, 7}},
      {"Holder", FieldKind::ObjectRef, false, ObjectHandle{}},
      {"Link", FieldKind::ComponentRef, false, AnyComponentHandle{}},
      {"Settings", FieldKind::AssetPath, false, AssetValue{}},
      {"Weights", FieldKind::Float, true, FieldValueList{1.0f, 2.0f}},
      {"Stops", FieldKind::ObjectRef, true, FieldValueList{}},
      {"Anything", FieldKind::ComponentRef, true, FieldValueList{}},
  };
  const auto& fields = SampleType().Fields;
  // Stops the test on a mismatch, since the loop below indexes both lists with the same counter.
  ASSERT_EQ(fields.size(), expected.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(fields[i].Name, expected[i].Name);
    EXPECT_EQ(fields[i].Kind, expected[i].Kind) << ToString(fields[i].Kind);
    EXPECT_EQ(fields[i].IsList, expected[i].IsList);
    EXPECT_TRUE(fields[i].Default == expected[i].Default);
  }
  // Names and values convert both ways: "Fast" gives 7 and 3 gives "Slow", while an undeclared
  // name gives an empty result.
  EXPECT_EQ(SampleType().FindField("Gait")->EnumValueOf("Fast"), 7);
  EXPECT_EQ(*SampleType().FindField("Gait")->EnumNameOf(3), "Slow");
  EXPECT_FALSE(SampleType().FindField("Gait")->EnumValueOf("Sprint").has_value());
  // A typed reference field records the exact type it points to; a list of untyped handles records
  // the common component base.
  EXPECT_EQ(SampleType().FindField("Link")->ReferencedType, &typeid(Target));
  EXPECT_EQ(SampleType().FindField("Settings")->ReferencedType, &typeid(RaceSettings));
  EXPECT_EQ(SampleType().FindField("Anything")->ReferencedType, &typeid(SceneComponent));
  // Target has only an int field, so it has no references to walk.
  EXPECT_TRUE(SampleType().HoldsReferences());
  EXPECT_FALSE(ComponentTypes().Find("Target")->HoldsReferences());
}

TEST_F(RegistryTest, CreatesByNameAndRegistersOnce) {
  std::unique_ptr<SceneComponent> made = ComponentTypes().Create("Sample");
  ASSERT_NE(dynamic_cast<Sample*>(made.get()), nullptr);
  // An unknown name yields null instead of failing.
  EXPECT_EQ(ComponentTypes().Create("NoSuchType"), nullptr);
  // The same address proves that the second registration made no new descriptor, so references to
  // the first one stay good.
  EXPECT_EQ(&ComponentTypes().Register<Sample>("Sample"), &SampleType());
  EXPECT_EQ(ComponentTypes().Find<Sample>(), &SampleType());

  std::unique_ptr<SettingsAsset> settings = SettingsTypes().Create("RaceSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(SettingsTypes().Find("RaceSettings")->FindField("TopSpeed")->Get(*settings) == FieldValue(8.0f));
}

TEST_F(RegistryTest, SetsAndGetsEveryKindGenerically) {
  SceneObject& o = Rig.World.CreateObject("o");
  Target& target = o.AddComponent<Target>();
  auto settings = std::make_shared<RaceSettings>();
  // Every value differs from Sample's default, so a Set that did nothing could not pass the
  // comparison that follows. The lists also include a repeated enum value and an empty object
  // handle, both of which must be kept.
  const std::vector<std::pair<const char*, FieldValue>> values = {
      {"Flag", false},
      {"Count", -12},
      {"Speed", 4.25f},
      {"Label", "coin"},
      {"Size", Vec2(3, 4)},
      {"Offset", Vec3(5, 6, 7)},
      {"Turn", Math::Euler(10, 0, 0)},
      {"Tint", Color(0.5f, 0.25f, 0, 1)},
      {"Gait", 7},
      {"Gaits", FieldValueList{7, 7, 3}},
      {"Holder", o.Handle()},
      {"Link", AnyComponentHandle(&target)},
      {"Settings", AssetValue{"settings/race.json", settings}},
      {"Weights", FieldValueList{0.5f, 0.25f, 0.125f}},
      {"Stops", FieldValueList{o.Handle(), ObjectHandle{}}},
      {"Anything", FieldValueList{AnyComponentHandle(&target)}},
  };
  // A plain local instance, attached to no object: field access needs only the component itself.
  Sample sample;
  for (const auto& [name, value] : values) {
    SCOPED_TRACE(name);
    const FieldInfo<SceneComponent>& field = *SampleType().FindField(name);
    // Set reports whether it took the value, and Get must then return an equal one.
    EXPECT_TRUE(field.Set(sample, value));
    EXPECT_TRUE(field.Get(sample) == value);
  }
  // Reads the members directly, so that a Set and Get which merely agreed with each other would
  // not be enough.
  EXPECT_EQ(sample.Gait, Mode::Fast);
  EXPECT_EQ(sample.Link.Get(), &target);
  EXPECT_EQ(sample.Settings.Get(), settings.get());
  EXPECT_EQ(sample.Settings.Path, "settings/race.json");
  EXPECT_EQ(sample.Stops.size(), 2u);
}

TEST_F(RegistryTest, RefusesValuesOfTheWrongKindOrTypeAndKeepsTheField) {
  SceneObject& o = Rig.World.CreateObject("o");
  // A live component of the wrong type: its handle is valid, but Link accepts only a Target.
  Recorder& notATarget = o.AddComponent<Recorder>();
  Target& target = o.AddComponent<Target>();
  // The entries cover wrong kinds, undeclared enum values, references to the wrong type, a list
  // with one bad element and a single value offered to a list field.
  const std::vector<std::pair<const char*, FieldValue>> bad = {
      {"Flag", 1},
      {"Count", 2.0f},
      {"Label", 5},
      {"Offset", Vec2(1, 1)},
      {"Gait", 5},                      // not a declared value
      {"Gait", "Fast"},                 // names are converted by content, not here
      {"Gaits", FieldValueList{3, 4}},  // one bad entry spoils the list
      {"Link", AnyComponentHandle(&notATarget)},
      {"Holder", AnyComponentHandle(&target)},
      {"Settings", AssetValue{"x", std::make_shared<OtherAsset>()}},
      {"Weights", FieldValueList{1.0f, "two"}},
      {"Weights", 1.0f},
  };
  Sample sample;
  // Gives Link a target first, so a refusal that cleared the field would be noticed.
  sample.Link = &target;
  for (const auto& [name, value] : bad) {
    SCOPED_TRACE(name);
    const FieldInfo<SceneComponent>& field = *SampleType().FindField(name);
    // Each refusal is compared with the state just before it, which also catches a list that was
    // changed halfway.
    const FieldValue before = field.Get(sample);
    EXPECT_FALSE(field.Set(sample, value));
    EXPECT_TRUE(field.Get(sample) == before);
  }
  // An int is a fine float (JSON writes 2 for 2.0).
  EXPECT_TRUE(SampleType().FindField("Speed")->Set(sample, 2));
  EXPECT_EQ(sample.Speed, 2.0f);
  // A path without its asset yet is accepted.
  EXPECT_TRUE(SampleType().FindField("Settings")->Set(sample, AssetValue{"later.json", nullptr}));
  EXPECT_EQ(sample.Settings.Path, "later.json");
}

TEST_F(RegistryTest, ComponentReferenceFieldsFindTheirTypeOnAnObject) {
  SceneObject& o = Rig.World.CreateObject("o");
  o.AddComponent<Recorder>();
  Target& target = o.AddComponent<Target>();
  // Finding and checking reference targets needs only the field's metadata, not an instance of
  // Sample.
  const FieldMeta& link = *SampleType().FindField("Link");
  // The Recorder was added first, so the search has to go by type and pass over it.
  EXPECT_EQ(link.FindComponentOn(o), &target);
  EXPECT_TRUE(link.AcceptsComponent(target));
  EXPECT_FALSE(link.AcceptsComponent(*o.GetComponent<Recorder>()));
  EXPECT_EQ(link.FindComponentOn(Rig.World.CreateObject("empty")), nullptr);
  const FieldMeta& settings = *SampleType().FindField("Settings");
  EXPECT_TRUE(settings.AcceptsAsset(RaceSettings{}));
  EXPECT_FALSE(settings.AcceptsAsset(OtherAsset{}));
}

TEST_F(RegistryTest, DerivedTypesIncludeTheirBaseFields) {
  const TypeDescriptor<SceneComponent>& type = *ComponentTypes().Find("FastMover");
  ASSERT_EQ(type.Fields.size(), 2u);
  EXPECT_EQ(type.Fields[0].Name, "Speed");
  EXPECT_TRUE(type.Fields[0].Default == FieldValue(9.0f));
  FastMover mover;
  // The field was declared on the base, yet it can be set through the derived type's descriptor.
  EXPECT_TRUE(type.Fields[0].Set(mover, 3.0f));
  EXPECT_EQ(mover.Speed, 3.0f);
  FastMover copy;
  // The copy starts with 9 from its constructor, so the 3 it ends with can only come from the
  // other instance.
  type.CopyFields(mover, copy);
  EXPECT_EQ(copy.Speed, 3.0f);
}

TEST_F(RegistryTest, WalksAndRewritesReferenceFields) {
  SceneObject& a = Rig.World.CreateObject("a");
  SceneObject& b = Rig.World.CreateObject("b");
  Target& target = a.AddComponent<Target>();
  Target& other = b.AddComponent<Target>();
  Sample sample;
  sample.Holder = a.Handle();
  sample.Stops = {a.Handle(), b.Handle()};
  sample.Link = &target;
  sample.Anything = {AnyComponentHandle(&target)};
  ReferenceVisitor visitor;
  int objects = 0;
  // Takes the handle by reference, so assigning to it changes the component's own field or list
  // element.
  visitor.Object = [&](ObjectHandle& h) {
    ++objects;
    if (h == a.Handle()) h = b.Handle();
  };
  visitor.Component = [&](AnyComponentHandle& h) { h = AnyComponentHandle(&other); };
  // Holder and the two Stops reach the object callback, which makes three calls; Link and the one
  // entry of Anything go to the component callback.
  SampleType().VisitReferences(sample, visitor);
  EXPECT_EQ(objects, 3);
  EXPECT_EQ(sample.Holder, b.Handle());
  // Was a and is rewritten to b. The second stop was b already and is left as it is.
  EXPECT_EQ(sample.Stops[0], b.Handle());
  // The typed handle is rewritten too, although the visitor deals only in untyped ones.
  EXPECT_EQ(sample.Link.Get(), &other);
  EXPECT_EQ(sample.Anything[0].Get(), &other);
}

}  // namespace
}  // namespace Tests
