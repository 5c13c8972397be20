// List fields whose entries name either a settings asset or a scene component:
// read from JSON, resolved, copied with their object, and refused when malformed.
#include <gtest/gtest.h>

#include "engine/content/ContentFiles.h"
#include "engine/scene/AssetOrComponentRef.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// A component with the mixed reference both in a list and alone. The names given in Describe are
// the keys the scene text uses.
struct Roster : SceneComponent {
  std::vector<AssetOrComponentRef> Entries;
  AssetOrComponentRef Single;
  static void Describe(FieldList<Roster>& f) { f.Field("Entries", &Roster::Entries).Field("Single", &Roster::Single); }
};

// The same kind of list in a settings asset, where there is no scene for a component reference to
// point into.
struct RosterAsset : SettingsAsset {
  std::vector<AssetOrComponentRef> Entries;
  static void Describe(FieldList<RosterAsset>& f) { f.Field("Entries", &RosterAsset::Entries); }
};

struct AssetOrComponentTest : ContentFixture {
  void SetUp() override {
    ContentFixture::SetUp();
    // Both types must be registered before a file is read, as the "type" strings in the texts
    // below are looked up by these names.
    ComponentTypes().Register<Roster>("Roster");
    SettingsTypes().Register<RosterAsset>("RosterAsset");
    Write("settings/tuning.json", R"({"type": "RaceTuning", "TopSpeed": 12.5})");
  }

  // Overwrites the one scene file, reads it and builds its objects in World, returning the roots
  // in file order. A refused file gives an empty list and leaves the reasons in errors, so callers
  // check errors before they index the result.
  std::vector<SceneObject*> Load(const std::string& text, ContentErrors& errors) {
    Write("scenes/main.json", text);
    const ContentRoot root = Root();
    auto tree = ReadSceneFile(root, "scenes/main.json", errors, Cache);
    if (tree == nullptr) return {};
    return InstantiateTree(World, *tree);
  }
};

// Covers each form an entry can take, in one list. The last entry names the component that holds
// the list, through an id that the file gives only after the components, so references cannot be
// resolved while reading forward.
TEST_F(AssetOrComponentTest, EntriesResolveToAssetsComponentsOrNothingInOrder) {
  ContentErrors errors;
  const auto roots = Load(R"({"objects": [
    {"id": "holder", "name": "Holder", "components": [{"type": "Holder"}]},
    {"name": "List", "components": [{"type": "Roster",
      "Entries": ["settings/tuning.json", "#holder/Holder", null, "#list/Roster"], "Single": "#holder/Holder"}],
     "id": "list"}
  ]})",
                          errors);
  ASSERT_TRUE(errors.empty()) << Listing(errors);
  ASSERT_EQ(roots.size(), 2u);
  const Roster& roster = *roots[1]->GetComponent<Roster>();
  ASSERT_EQ(roster.Entries.size(), 4u);

  // GetAsset returns the common base type, so the cast is what shows that the entry really is the
  // tuning asset.
  const auto* tuning = dynamic_cast<const RaceTuning*>(roster.Entries[0].GetAsset());
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->TopSpeed, 12.5f);
  // An entry holds one kind at a time: the getter for the other kind gives null.
  EXPECT_EQ(roster.Entries[0].GetComponent(), nullptr);

  EXPECT_EQ(roster.Entries[1].GetComponent(), roots[0]->GetComponent<Holder>());
  EXPECT_EQ(roster.Entries[1].GetAsset(), nullptr);
  EXPECT_TRUE(roster.Entries[2].IsEmpty());
  EXPECT_EQ(roster.Entries[3].GetComponent(), &roster);
  EXPECT_EQ(roster.Single.GetComponent(), roots[0]->GetComponent<Holder>());
}

TEST_F(AssetOrComponentTest, ACopiedObjectPointsAtItsOwnComponentsAndSharesAssets) {
  ContentErrors errors;
  const auto roots = Load(R"({"objects": [
    {"id": "self", "name": "Self", "components": [{"type": "Holder"},
      {"type": "Roster", "Entries": ["#self/Holder", "settings/tuning.json"]}]}
  ]})",
                          errors);
  ASSERT_TRUE(errors.empty()) << Listing(errors);
  SceneObject& copy = Instantiate(*roots[0]);
  const Roster& copied = *copy.GetComponent<Roster>();
  ASSERT_EQ(copied.Entries.size(), 2u);
  // A reference into the copied object is turned to the copy's own Holder. If it kept the old
  // pointer, the copy would act on the original's component.
  EXPECT_EQ(copied.Entries[0].GetComponent(), copy.GetComponent<Holder>());
  // Comparing pointers, not values: both rosters refer to the one loaded asset.
  EXPECT_EQ(copied.Entries[1].GetAsset(), roots[0]->GetComponent<Roster>()->Entries[1].GetAsset());
}

TEST_F(AssetOrComponentTest, NullReferencesLoadAsNullOfTheirFieldsKind) {
  ContentErrors errors;
  const auto roots = Load(R"({"objects": [{"name": "A", "components": [
    {"type": "Mover", "Target": null, "Carrier": null, "Anything": null, "Stops": [null]},
    {"type": "Roster", "Single": null}]}]})",
                          errors);
  ASSERT_TRUE(errors.empty()) << Listing(errors);
  ASSERT_EQ(roots.size(), 1u);
  const Mover& mover = *roots[0]->GetComponent<Mover>();
  EXPECT_TRUE(mover.Target.IsNull());
  EXPECT_TRUE(mover.Carrier.IsNull());
  EXPECT_TRUE(mover.Anything.IsNull());
  // A null in a list still takes its place, so the list has one entry instead of none.
  ASSERT_EQ(mover.Stops.size(), 1u);
  EXPECT_TRUE(roots[0]->GetComponent<Roster>()->Single.IsEmpty());
}

TEST_F(AssetOrComponentTest, MalformedEntriesAreReportedWithTheirPlace) {
  // Entry is raw JSON spliced into the scene text, so a string brings its own escaped quotes while
  // 5 stands as a bare number. Expected is only a part of the message.
  struct Case {
    const char* Entry;
    const char* Expected;
  };
  const Case cases[] = {
      {"5", "expected an asset path (\"settings/race.json\"), a component reference \"#id/TypeName\" or null"},
      {"\"\"", "a component reference \"#id/TypeName\""},
      {"\"#nobody/Holder\"", "dangling reference \"#nobody/Holder\""},
      {"\"#holder\"", "names an object, but this field expects a"},
      {"\"#holder/Mover\"", "has no Mover component"},
      {"\"settings/missing.json\"", "cannot load the asset \"settings/missing.json\""},
  };
  for (const Case& c : cases) {
    // New for each case, so the count of one below covers this case alone.
    ContentErrors errors;
    // The object "holder" has just a Holder component. That is why "#holder/Mover" finds the
    // object and fails on the component, while "#nobody/Holder" already fails on the id.
    Load(std::string(R"({"objects": [{"id": "holder", "name": "Holder", "components": [{"type": "Holder"}]},
      {"name": "List", "components": [{"type": "Roster", "Entries": ["settings/tuning.json", )") +
             c.Entry + "]}]}]}",
         errors);
    // Exactly one error: the bad entry must not set off others, and the valid one before it must
    // not be reported.
    ASSERT_EQ(errors.size(), 1u) << c.Entry << "\n" << Listing(errors);
    EXPECT_NE(errors[0].Message.find(c.Expected), std::string::npos) << c.Entry << ": " << errors[0].Message;
    // Objects, components and entries count from 0. "List" is object 1, its Roster is component 0,
    // and the bad entry follows the valid asset path, which makes it entry 1.
    EXPECT_EQ(errors[0].Pointer, "/objects/1/components/0/Entries/1") << c.Entry;
  }
}

TEST_F(AssetOrComponentTest, ASettingsAssetTakesAssetsButNoComponents) {
  Write("settings/roster.json", R"({"type": "RosterAsset", "Entries": ["settings/tuning.json", null]})");
  Write("settings/bad.json", R"({"type": "RosterAsset", "Entries": ["#holder/Holder"]})");
  const ContentRoot root = Root();
  ContentErrors errors;
  // The cast shares ownership with the pointer that was read and gives null for any other asset
  // type, so the assertion below covers both a failed read and a wrong type.
  auto roster =
      std::dynamic_pointer_cast<const RosterAsset>(ReadSettingsFile(root, "settings/roster.json", errors, Cache));
  ASSERT_NE(roster, nullptr) << Listing(errors);
  ASSERT_EQ(roster->Entries.size(), 2u);
  EXPECT_NE(dynamic_cast<const RaceTuning*>(roster->Entries[0].GetAsset()), nullptr);
  EXPECT_TRUE(roster->Entries[1].IsEmpty());

  EXPECT_EQ(ReadSettingsFile(root, "settings/bad.json", errors, Cache), nullptr);
  // The list is shared by both reads, so a count of one also shows that the good file added no
  // error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Message.find("cannot refer to scene objects or components"), std::string::npos);
}

}  // namespace
}  // namespace Tests
