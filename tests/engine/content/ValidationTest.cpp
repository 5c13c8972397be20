/*
 * Runs the content checks over whole folders and compares the places they report, then covers the
 * layer table and the listing of registered types. Most tests write files into the temporary
 * folder and reduce each error to "file:pointer", so the exact list and its order matter but the
 * wording does not. One test reads the project's own content instead. The component and settings
 * types come from the fixture's SetUp, without which the "type" entries in the files would be
 * unknown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ProjectFiles.h"
#include "engine/content/TypeListing.h"
#include "engine/content/Validation.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;
using ::testing::HasSubstr;

// The list is compared whole, so an extra, missing, repeated or reordered error fails the test.
// The errors come sorted by file path. good.json, addresses.json and notes.txt are there to show
// that sound content and files of other kinds add nothing.
TEST_F(ContentFixture, ValidationListsEveryProblemOfEveryFileOnce) {
  Write("project/scenes.json", R"({"scenes": ["scenes/start.json", "scenes/gone.json"]})");
  Write("project/addresses.json", R"({"addresses": {"Level_1": "levels/level_1.json"}})");
  // An error about the file as a whole has an empty pointer, which is why this file, like the
  // malformed hud.json, shows up below with nothing after the colon.
  Write("project/notes.json", "{}");
  Write("scenes/start.json", R"({"objects": [{"components": [{"type": "Nope"}, {"type": "Mover", "Mass": "x"}]},
                                              {"prefab": "prefabs/bad.json"}, {"prefab": "prefabs/bad.json"}]})");
  Write("prefabs/bad.json", R"({"layer": "Lava"})");
  Write("prefabs/good.json", R"({"name": "Fine", "components": [{"type": "Holder"}]})");
  Write("levels/level_1.json", R"({"components": [{"type": "Mover", "Target": "#nobody"}]})");
  Write("settings/race.json", R"({"type": "RaceTuning", "Laps": "three"})");
  Write("screens/hud.json", R"({"unclosed": [)");
  Write("notes.txt", "not content");

  const ContentErrors errors = ValidateContent(Dir.Path());
  std::vector<std::string> found;
  for (const auto& e : errors) found.push_back(e.File + ":" + e.Pointer);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "levels/level_1.json:/components/0/Target",
                       "prefabs/bad.json:/layer",  // once, however many files use it
                       "project/notes.json:",
                       "project/scenes.json:/scenes/1",
                       "scenes/start.json:/objects/0/components/0/type",
                       "scenes/start.json:/objects/0/components/1/Mass",
                       "screens/hud.json:",
                       "settings/race.json:/Laps",
                   }))
      << Listing(errors);
}

TEST_F(ContentFixture, ValidationOfCleanContentFindsNothing) {
  Write("project/scenes.json", R"({"scenes": ["scenes/start.json"]})");
  Write("scenes/start.json", R"({"objects": [{"prefab": "prefabs/good.json", "id": "g"},
      {"components": [{"type": "Mover", "Target": "#g", "Tuning": "settings/race.json"}]}]})");
  Write("prefabs/good.json", R"({"components": [{"type": "Holder"}]})");
  Write("settings/race.json", R"({"type": "RaceTuning", "Marker": "prefabs/good.json"})");
  // The second call only supplies the text shown on failure.
  EXPECT_TRUE(ValidateContent(Dir.Path()).empty()) << Listing(ValidateContent(Dir.Path()));
  // A folder that does not exist must give an error, or a mistyped path would look like valid
  // content.
  EXPECT_FALSE(ValidateContent(Dir / "missing").empty());
}

// What the game would refuse, validation refuses too.
TEST_F(ContentFixture, ValidationFindsWhatTheGameCouldNotStartOrLoad) {
  std::vector<std::string> found;
  for (const auto& e : ValidateContent(Dir.Path())) found.push_back(e.File + ":" + e.Pointer);
  EXPECT_EQ(found, std::vector<std::string>{"project/scenes.json:"}) << "an empty folder has no scene to start";

  Write("project/scenes.json", R"({"scenes": []})");
  // 1e39 is a valid JSON number and fits a double, but the largest float is about 3.4e38, so it
  // cannot be stored in these fields. The object with scale 2 sits between the bad ones to show
  // that it is passed over and that the indices still count it.
  Write("scenes/start.json", R"({"objects": [{"name": "Huge", "scale": 1e39}, {"name": "Fine", "scale": 2},
      {"name": "Far", "position": [0, -1e39, 0]}, {"components": [{"type": "Mover", "Mass": 1e39}]}]})");
  // The list still holds the error from the empty folder, and the comparison below expects only
  // the new ones.
  found.clear();
  for (const auto& e : ValidateContent(Dir.Path())) found.push_back(e.File + ":" + e.Pointer);
  EXPECT_EQ(found, (std::vector<std::string>{"project/scenes.json:/scenes", "scenes/start.json:/objects/0/scale",
                                             "scenes/start.json:/objects/2/position",
                                             "scenes/start.json:/objects/3/components/0/Mass"}));
}

TEST_F(ContentFixture, TheProjectContentIsValidAndItsLayerTableReadsAsTheGameNeeds) {
  // This root is the project's real content folder, not the temporary one, so an edit to the
  // project's layer file can make this test fail.
  const ContentRoot project(ContentRoot::DefaultFolder());
  EXPECT_TRUE(project.ProjectErrors().empty()) << Listing(project.ProjectErrors());
  const LayerTable& layers = project.Layers();
  EXPECT_EQ(layers.Find("Default"), 0);
  EXPECT_EQ(layers.Find("Ignore Raycast"), 2);
  // These layers must have a name, whatever it is, while Default and Ignore Raycast above are tied
  // to exact numbers.
  for (int layer : {8, 9, 11, 14}) EXPECT_FALSE(layers.Name(layer).empty()) << layer;
  ASSERT_TRUE(layers.Find("Plank").has_value());
  ASSERT_TRUE(layers.Find("Wall").has_value());
  // Plank and Wall may sit on any layer but these, so the test asks only that they differ from
  // each one and does not fix their numbers.
  for (int special : {0, 2, 8, 9, 11, 14}) {
    EXPECT_NE(*layers.Find("Plank"), special);
    EXPECT_NE(*layers.Find("Wall"), special);
  }
  // Each layer is one bit, so this is every layer except 2, or 0xFFFFFFFB.
  EXPECT_EQ(layers.DefaultRaycastMask(), ~(1u << 2));
}

TEST_F(ContentFixture, TheLayerTableReadsNamesTheCollisionMatrixAndTheRaycastSet) {
  // Layers can be given by name or by number here: "Ball" is 9, and the plain 12 is the layer
  // named Wall.
  Write("project/layers.json", R"({"layers": {"0": "Default", "2": "Ignore Raycast", "9": "Ball", "12": "Wall"},
      "excludedFromDefaultRaycast": ["Ball", 12], "ignoredCollisions": [["Ball", "Wall"], [0, 0]]})");
  const ContentRoot root = Root();
  EXPECT_TRUE(root.ProjectErrors().empty()) << Listing(root.ProjectErrors());
  const LayerTable& t = root.Layers();
  EXPECT_EQ(t.Name(9), "Ball");
  EXPECT_EQ(t.Find("Wall"), 12);
  EXPECT_FALSE(t.Find("Plank").has_value());
  EXPECT_FALSE(t.Collides(9, 12));
  // The pair is listed once but holds in both directions. [0, 0] turns off collisions of a layer
  // with itself, and layer 9, which has no such entry, still collides with itself.
  EXPECT_FALSE(t.Collides(12, 9));
  EXPECT_FALSE(t.Collides(0, 0));
  EXPECT_TRUE(t.Collides(9, 9));
  // Only the pair with Ball touches layer 12, so its mask lacks bit 9 alone, which gives
  // 0xFFFFFDFF.
  EXPECT_EQ(t.CollisionMask(12), ~(1u << 9));
  // The list replaces the built-in set, so layer 2 is tested again here.
  EXPECT_EQ(t.DefaultRaycastMask(), ~((1u << 9) | (1u << 12)));

  // One fault of each kind: a number beyond the 32 bits of a mask, an empty name, a name used
  // twice, a pair with one member and an unknown key. For the repeated name the error falls on the
  // later entry, 5, and not on 4. The unknown key is reported first although it stands last in the
  // file.
  Write("project/layers.json", R"({"layers": {"40": "Far", "3": "", "4": "Ball", "5": "Ball"},
      "ignoredCollisions": [["Ball"]], "colours": {}})");
  const ContentRoot broken = Root();
  std::vector<std::string> pointers;
  for (const auto& e : broken.ProjectErrors()) pointers.push_back(e.Pointer);
  EXPECT_EQ(pointers,
            (std::vector<std::string>{"/colours", "/layers/40", "/layers/3", "/layers/5", "/ignoredCollisions/0"}))
      << Listing(broken.ProjectErrors());
  EXPECT_EQ(broken.Layers().Find("Ignore Raycast"), 2);  // a broken table leaves the built-in one
}

TEST_F(ContentFixture, TheListingShowsEveryTypeWithItsFieldsKindsAndDefaults) {
  const std::string listing = ListRegisteredTypes();
  // Each expected piece ends with its line break, so a longer value with the same beginning does
  // not match. The order of the lines is not checked. The defaults shown are those of the member
  // initialisers, and Turn appears as three angles, the form the content files use, although the
  // field holds four numbers.
  for (const char* line :
       {"Component types:\n", "  Mover\n", "    Mass: float = 1.0\n", "    Label: string = \"plank\"\n",
        "    Offset: Vec3 = [0.0,1.0,0.0]\n", "    Turn: Quat = [0.0,0.0,0.0]\n",
        "    Tint: Color = [1.0,1.0,1.0,1.0]\n", "    Pace: enum (Walk, Run, Sprint) = \"Run\"\n",
        "    Target: object reference = null\n", "    Carrier: component reference (Holder) = null\n",
        "    Anything: component reference (component) = null\n", "    Stops: list of object reference = []\n",
        "    Weights: list of float = [1.0]\n", "    Tuning: asset path (RaceTuning) = null\n", "Settings types:\n",
        "  RaceTuning\n", "    TopSpeed: float = 8.0\n", "    Marker: asset path (Prefab) = null\n"}) {
    EXPECT_THAT(listing, HasSubstr(line));
  }
}

}  // namespace
}  // namespace Tests
