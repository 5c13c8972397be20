// Each broken file is refused whole, with the file, the JSON pointer and what
// was expected there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLimits.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;
using ::testing::HasSubstr;

// One row of the table: the files to write, the path to read and the first error that must come
// back. File differs from Read when the fault lies in something the read file pulls in;
// BrokenPrefab, for example, reads the scene and expects the error in prefabs/p.json.
struct BadCase {
  std::string Name;
  // Pairs of path and text. The list is empty where the point is that nothing exists at the path.
  std::vector<std::pair<std::string, std::string>> Files;
  std::string Read;  // the file read; its folder says how
  std::string File;  // the error expected
  // A JSON pointer into File. It is empty when the error concerns the file as a whole, as with
  // malformed text or a file that is too large.
  std::string Pointer;
  std::string Message;  // a part of its message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.Name; }

// Takes the inside of the array, so one string can hold several objects separated by commas, as
// the DuplicateId case does.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }
// The Holder comes first and the Mover second, which is why the field errors of these cases sit
// under /objects/0/components/1. The fields go in after a comma, so an empty string would make the
// text malformed. The id "a" lets the fields refer to their own object.
std::string WithMover(const std::string& fields) {
  return Scene(R"({"id": "a", "components": [{"type": "Holder"}, {"type": "Mover", )" + fields + "}]}");
}

// The brackets sit inside five levels already: the file's object, its array, the scene object, the
// component array and the Mover. With a limit of 64, the sixtieth bracket opens level 65, so a
// depth equal to the limit is more than enough to pass it.
std::string Nested(int depth) {
  std::string open(depth, '['), close(depth, ']');
  return WithMover(R"("Weights": )" + open + close);
}

// Builds the whole table. Most rows hold a single fault, so the first error is the one meant.
// Misspelt keys such as "positon" and "Mas" are the input under test and must stay as they are. A
// slash inside a key is written ~1 in a JSON pointer, so the override key "Arm/Hand:Holder" is
// expected as "Arm~1Hand:Holder".
std::vector<BadCase> Cases() {
  // The usual path for both the file read and the file blamed. Its folder matters, because the
  // test picks the reader by the kind of the path.
  const std::string s = "scenes/s.json";
  std::vector<BadCase> cases = {
      {"MissingFile", {}, s, s, "", "no such file"},
      {"MalformedJson",
       {{s, "{\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}"}},
       s,
       s,
       "",
       "malformed JSON: parse error at line 3, column"},
      {"DuplicateKey", {{s, Scene(R"({"name": "a", "name": "b"})")}}, s, s, "/objects/0/name", "appears twice"},
      {"NotAnObjectList", {{s, R"({"objects": {}})"}}, s, s, "/objects", "expected an array of root objects"},
      {"UnknownObjectKey",
       {{s, Scene(R"({"positon": [0, 0, 0]})")}},
       s,
       s,
       "/objects/0/positon",
       "unknown key \"positon\"; expected one of id, name"},
      {"UnknownComponentType",
       {{s, Scene(R"({"components": [{"type": "Holder"}, {"type": "Nope"}]})")}},
       s,
       s,
       "/objects/0/components/1/type",
       "unknown component type \"Nope\""},
      {"ComponentWithoutType",
       {{s, Scene(R"({"components": [{"Capacity": 1}]})")}},
       s,
       s,
       "/objects/0/components/0",
       "a component needs a \"type\""},
      {"UnknownField",
       {{s, WithMover(R"("Mas": 1)")}},
       s,
       s,
       "/objects/0/components/1/Mas",
       "unknown field \"Mas\" of Mover; the fields of Mover are Mass, Count"},
      {"StringForNumber",
       {{s, WithMover(R"("Mass": "fast")")}},
       s,
       s,
       "/objects/0/components/1/Mass",
       "expected a number, got the string \"fast\""},
      {"FractionForInteger",
       {{s, WithMover(R"("Count": 2.5)")}},
       s,
       s,
       "/objects/0/components/1/Count",
       "expected an integer, got the number 2.5"},
      {"NumberForBool",
       {{s, WithMover(R"("Flag": 1)")}},
       s,
       s,
       "/objects/0/components/1/Flag",
       "expected true or false"},
      {"ShortVector",
       {{s, WithMover(R"("Offset": [1, 2])")}},
       s,
       s,
       "/objects/0/components/1/Offset",
       "expected 3 numbers [x, y, z], got an array of 2"},
      {"ShortPosition",
       {{s, Scene(R"({"position": [1, 2]})")}},
       s,
       s,
       "/objects/0/position",
       "expected 3 numbers [x, y, z], got an array of 2"},
      {"BadListElement",
       {{s, WithMover(R"("Weights": [1, "x"])")}},
       s,
       s,
       "/objects/0/components/1/Weights/1",
       "expected a number"},
      {"UnknownEnumName",
       {{s, WithMover(R"("Pace": "Crawl")")}},
       s,
       s,
       "/objects/0/components/1/Pace",
       "expected one of \"Walk\", \"Run\", \"Sprint\""},
      {"BadColour", {{s, WithMover(R"("Tint": "#12")")}}, s, s, "/objects/0/components/1/Tint", "expected a colour"},
      {"BadLayerName",
       {{s, Scene(R"({"layer": "Lava"})")}},
       s,
       s,
       "/objects/0/layer",
       "expected a layer number 0 to 31 or a layer name (0 Default, 2 Ignore Raycast), got the string \"Lava\""},
      {"LayerOutOfRange",
       {{s, Scene(R"({"layer": 32})")}},
       s,
       s,
       "/objects/0/layer",
       "expected a layer number 0 to 31"},
      {"DanglingReference",
       {{s, WithMover(R"("Target": "#ghost")")}},
       s,
       s,
       "/objects/0/components/1/Target",
       "dangling reference \"#ghost\": no object has the id \"ghost\" in scenes/s.json"},
      {"DanglingChildPath",
       {{s, WithMover(R"("Target": "#a/Arm")")}},
       s,
       s,
       "/objects/0/components/1/Target",
       "dangling reference \"#a/Arm\": \"Object\" has no child \"Arm\""},
      {"MissingComponent",
       {{s, Scene(R"({"id": "a", "components": [{"type": "Mover", "Carrier": "#a/Holder"}]})")}},
       s,
       s,
       "/objects/0/components/0/Carrier",
       "dangling reference \"#a/Holder\": \"Object\" has no Holder component"},
      {"ObjectWhereComponentExpected",
       {{s, WithMover(R"("Carrier": "#a")")}},
       s,
       s,
       "/objects/0/components/1/Carrier",
       "\"#a\" names an object, but this field expects a Holder component (\"#a/Holder\")"},
      {"ComponentOfWrongType",
       {{s, WithMover(R"("Carrier": "#a/Mover")")}},
       s,
       s,
       "/objects/0/components/1/Carrier",
       "expected a Holder component, but \"#a/Mover\" names a Mover"},
      {"ComponentWhereObjectExpected",
       {{s, WithMover(R"("Target": "#a/Holder")")}},
       s,
       s,
       "/objects/0/components/1/Target",
       "\"#a/Holder\" names a Holder component, but this field expects an object"},
      {"ReferenceWithoutHash",
       {{s, WithMover(R"("Target": "a")")}},
       s,
       s,
       "/objects/0/components/1/Target",
       "expected an object reference \"#id\""},
      {"DuplicateId",
       {{s, Scene(R"({"id": "a"}, {"children": [{"id": "a"}]})")}},
       s,
       s,
       "/objects/1/children/0/id",
       "the id \"a\" is already used by the object at /objects/0"},
      {"ChildSurvivingLoads",
       {{s, Scene(R"({"children": [{"dontDestroyOnLoad": true}]})")}},
       s,
       s,
       "/objects/0/children/0/dontDestroyOnLoad",
       "only a root object can survive scene loads"},
      {"MissingPrefab",
       {{s, Scene(R"({"prefab": "prefabs/none.json"})")}},
       s,
       s,
       "/objects/0/prefab",
       "cannot use the prefab \"prefabs/none.json\": no such file"},
      {"PrefabOutsideContent",
       {{s, Scene(R"({"prefab": "../secret.json"})")}},
       s,
       s,
       "/objects/0/prefab",
       "content paths stay inside the content folder"},
      {"BrokenPrefab",
       {{s, Scene(R"({"prefab": "prefabs/p.json"})")}, {"prefabs/p.json", R"({"components": [{"type": "Nope"}]})"}},
       s,
       "prefabs/p.json",
       "/components/0/type",
       "unknown component type \"Nope\""},
      {"PrefabCycle",
       {{s, Scene(R"({"prefab": "prefabs/a.json"})")},
        {"prefabs/a.json", R"({"children": [{"prefab": "prefabs/b.json"}]})"},
        {"prefabs/b.json", R"({"children": [{"name": "x"}, {"prefab": "prefabs/a.json"}]})"}},
       s,
       "prefabs/b.json",
       "/children/1/prefab",
       "prefab cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
      {"PrefabUsingItself",
       {{"prefabs/a.json", R"({"children": [{"prefab": "prefabs/a.json"}]})"}},
       "prefabs/a.json",
       "prefabs/a.json",
       "/children/0/prefab",
       "prefab cycle: prefabs/a.json -> prefabs/a.json"},
      {"OverrideOfMissingChild",
       {{s, Scene(R"({"prefab": "prefabs/p.json", "overrides": {"Arm:Holder": {"Capacity": 1}}})")},
        {"prefabs/p.json", R"({"name": "P"})"}},
       s,
       s,
       "/objects/0/overrides/Arm:Holder",
       "the prefab \"prefabs/p.json\" has no object \"Arm\""},
      {"OverrideOfMissingComponent",
       {{s, Scene(R"({"prefab": "prefabs/p.json", "overrides": {"Arm:Holder": {"Capacity": 1}}})")},
        {"prefabs/p.json", R"({"name": "P", "children": [{"name": "Arm"}]})"}},
       s,
       s,
       "/objects/0/overrides/Arm:Holder",
       "has no Holder component"},
      {"OverrideWithWrongType",
       {{s, Scene(R"({"prefab": "prefabs/p.json", "overrides": {"Arm/Hand:Holder": {"Capacity": "many"}}})")},
        {"prefabs/p.json", R"({"children": [{"name": "Arm", "children": [{"name": "Hand",
            "components": [{"type": "Holder"}]}]}]})"}},
       s,
       s,
       "/objects/0/overrides/Arm~1Hand:Holder/Capacity",
       "expected an integer, got the string \"many\""},
      {"MissingAsset",
       {{s, WithMover(R"("Tuning": "settings/none.json")")}},
       s,
       s,
       "/objects/0/components/1/Tuning",
       "cannot load the asset \"settings/none.json\": no such file"},
      {"AssetOfWrongType",
       {{s, WithMover(R"("Tuning": "settings/other.json")")}, {"settings/other.json", R"({"type": "OtherTuning"})"}},
       s,
       s,
       "/objects/0/components/1/Tuning",
       "expected a RaceTuning asset, but \"settings/other.json\" is a OtherTuning"},
      {"AssetCycle",
       {{"settings/a.json", R"({"type": "OtherTuning", "Next": "settings/b.json"})"},
        {"settings/b.json", R"({"type": "OtherTuning", "Next": "settings/a.json"})"}},
       "settings/a.json",
       "settings/b.json",
       "/Next",
       "asset cycle: settings/a.json -> settings/b.json -> settings/a.json"},
      {"UnknownSettingsType",
       {{"settings/x.json", R"({"type": "Turbo"})"}},
       "settings/x.json",
       "settings/x.json",
       "/type",
       "unknown settings type \"Turbo\""},
      {"SettingsFieldOfWrongType",
       {{"settings/x.json", R"({"type": "RaceTuning", "Laps": [3]})"}},
       "settings/x.json",
       "settings/x.json",
       "/Laps",
       "expected an integer, got an array of 1"},
      {"TooDeeplyNested",
       {{s, Nested(ContentLimits::MaxJsonDepth)}},
       s,
       s,
       "/objects/0/components/1/Weights/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
       "0/"
       "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0",
       "nested deeper than 64 levels"},
  };

  // Prefabs used inside prefabs, past the cap: the file where the cap is reached says so.
  BadCase deep{"PrefabsTooDeep",
               {{s, Scene(R"({"prefab": "prefabs/p0.json"})")}},
               s,
               "prefabs/p62.json",
               "/children/0/prefab",
               "prefabs nest deeper than 64 levels"};
  // Each file uses the next, from p0 up to p79. Counting the scene as the first file, p62 is the
  // 64th, so its request for p63 is the first to go past 64 and the error points at that child.
  // The chain runs well beyond the cap, so it does not end just where the cap is reached.
  for (int i = 0; i < 80; ++i) {
    deep.Files.emplace_back("prefabs/p" + std::to_string(i) + ".json",
                            R"({"children": [{"prefab": "prefabs/p)" + std::to_string(i + 1) + R"(.json"}]})");
  }
  // The file that p79 asks for. It ends the chain properly, which leaves the depth as the only
  // thing wrong with it.
  deep.Files.emplace_back("prefabs/p80.json", "{}");
  cases.push_back(std::move(deep));

  // The padding alone is as long as the limit, so the text around it takes the file past it. The
  // spaces sit inside a string, which keeps the JSON well formed, so the size is what must be
  // reported first. The limit in the message is 8 * 1024 * 1024 = 8388608.
  std::string big = R"({"objects": [], "pad": ")" + std::string(ContentLimits::MaxFileBytes, ' ') + "\"}";
  cases.push_back({"TooLarge", {{s, big}}, s, s, "", "the limit is 8388608 bytes (8 MiB)"});
  return cases;
}

// Joins the content fixture with the table row, so each row runs as a test of its own with the
// fixture's folder, World and Cache.
struct BadContentTest : ContentFixture, ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, IsRefusedWithTheExactError) {
  const BadCase& c = GetParam();
  // Written in table order, before the read. A later pair with the same path would replace an
  // earlier one.
  for (const auto& [file, text] : c.Files) Write(file, text);
  ContentErrors errors;
  const ContentRoot root = Root();
  std::shared_ptr<Asset> read;
  // Scenes have their own reader, which yields a tree. Prefabs and settings files both go through
  // the default branch.
  switch (KindOf(c.Read)) {
    case ContentKind::Scene:
      EXPECT_EQ(ReadSceneFile(root, c.Read, errors, Cache), nullptr);
      break;
    default:
      EXPECT_EQ(ReadAssetFile(root, c.Read, errors, Cache), nullptr);
  }
  // Has to stop the test here, because front() on an empty list is undefined.
  ASSERT_FALSE(errors.empty());
  // Only the first error is compared, so a row still passes if further errors follow it.
  const ContentError& e = errors.front();
  EXPECT_EQ(e.File, c.File) << Listing(errors);
  EXPECT_EQ(e.Pointer, c.Pointer) << Listing(errors);
  // The file and the pointer must match exactly, the message only in part, so wording outside the
  // quoted piece can change without touching the table.
  EXPECT_THAT(e.Message, HasSubstr(c.Message)) << Listing(errors);
}

// The generator turns each Name into the last part of the test's name. GoogleTest requires these
// to be unique and made of letters, digits and underscores, so a new row needs a Name of that
// form.
INSTANTIATE_TEST_SUITE_P(Files, BadContentTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return param.param.Name; });

TEST_F(ContentFixture, EveryErrorOfAFileIsReported) {
  // Five faults in two objects: the layer, the component type, the mass, the reference and the
  // name. Four are expected back, in the order in which they stand in the file.
  Write("scenes/s.json", R"({"objects": [
    {"layer": "Lava", "components": [{"type": "Nope"}, {"type": "Mover", "Mass": "x", "Target": "#ghost"}]},
    {"name": 3}
  ]})");
  ContentErrors errors;
  const ContentRoot root = Root();
  EXPECT_EQ(ReadSceneFile(root, "scenes/s.json", errors, Cache), nullptr);
  std::vector<std::string> pointers;
  // Comparing the full list of pointers checks the number and the order of the errors as well as
  // their places.
  for (const auto& e : errors) pointers.push_back(e.Pointer);
  // The dangling reference is found only in a tree without other errors: references
  // resolve once the whole tree is read.
  EXPECT_EQ(pointers, (std::vector<std::string>{"/objects/0/layer", "/objects/0/components/0/type",
                                                "/objects/0/components/1/Mass", "/objects/1/name"}))
      << Listing(errors);
}

TEST_F(ContentFixture, EveryCutOfAGoodFileIsAnErrorAndNeverACrash) {
  // This file stays whole throughout. Just the scene is cut, so each error comes from the cut and
  // not from the prefab.
  Write("prefabs/p.json", R"({"id": "p", "components": [{"type": "Holder"}], "children": [{"name": "Arm"}]})");
  // Uses many features at once so that the cuts fall inside each of them: references forward to
  // "b", one to a child and one to a component, a null in a list, and overrides of a child and of
  // the prefab root, which ":Holder" names with an empty path. The text must end on its closing
  // brace. With a newline after it, the longest cut would still be a complete file and would load.
  const std::string good = R"({"objects": [
    {"id": "a", "layer": 2, "components": [{"type": "Mover", "Target": "#b/Arm", "Carrier": "#b/Holder",
      "Offset": [1, 2, 3], "Pace": "Walk", "Stops": ["#a", null], "Tint": [1, 0, 0]}]},
    {"prefab": "prefabs/p.json", "id": "b", "overrides": {"Arm": {"active": false}, ":Holder": {"Capacity": 9}}}
  ]})";
  const ContentRoot root = Root();
  ContentErrors errors;
  Write("scenes/s.json", good);
  // The full text has to load first, otherwise the refusals below would prove nothing about the
  // cuts.
  ASSERT_NE(ReadSceneFile(root, "scenes/s.json", errors, Cache), nullptr) << Listing(errors);
  // Runs from the empty file up to the text that lacks only its last brace. The root and the cache
  // are the same for all reads, so each read must take the new text and not the scene that loaded
  // before.
  for (size_t length = 0; length < good.size(); ++length) {
    Write("scenes/s.json", good.substr(0, length));
    // Without this, errors from a shorter cut would still be in the list and the last check would
    // pass even if this cut reported none.
    errors.clear();
    EXPECT_EQ(ReadSceneFile(root, "scenes/s.json", errors, Cache), nullptr) << length;
    EXPECT_FALSE(errors.empty()) << length;
  }
}

}  // namespace
}  // namespace Tests
