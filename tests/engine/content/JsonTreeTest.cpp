// The plain JSON tree that animation files are read into: built in the same pass
// that checks the text, so the checks and the tree must agree on every value.
#include "engine/content/JsonTree.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentLimits.h"

namespace Engine {
namespace {

// Joining the keys in iteration order is what proves file order: a container that sorted them
// would give a,big,e,f and so on, not z first.
TEST(JsonTree, KeepsEveryKindOfValueAndTheFileOrder) {
  const std::string text =
      R"({"z": 1, "a": -2.5, "big": 12345678901, "t": true, "f": false, "n": null, "s": "x\"y",
          "list": [[0.25, 3], {}, [], {"in": "deep"}], "e": 1e-3})";
  JsonTree::Value root;
  ContentErrors errors;
  ASSERT_TRUE(JsonTree::Parse(text, "t.json", root, errors));
  EXPECT_TRUE(errors.empty());
  const JsonTree::Object* object = root.AsObject();
  ASSERT_NE(object, nullptr);
  std::string keys;
  for (const auto& [key, value] : *object) keys += key + ",";
  EXPECT_EQ(keys, "z,a,big,t,f,n,s,list,e,");

  // The numbers are compared exactly, not within a tolerance, since the same decimal text must
  // give the same double. 12345678901 is larger than 32 bits can hold, so a reader that went
  // through a 32-bit integer would fail here.
  EXPECT_EQ(*root.Find("z")->Number(), 1.0);
  EXPECT_EQ(*root.Find("a")->Number(), -2.5);
  EXPECT_EQ(*root.Find("big")->Number(), 12345678901.0);
  EXPECT_EQ(*root.Find("e")->Number(), 1e-3);
  EXPECT_TRUE(*root.Find("t")->Bool());
  EXPECT_FALSE(*root.Find("f")->Bool());
  EXPECT_TRUE(root.Find("n")->IsNull());
  EXPECT_EQ(*root.Find("s")->String(), "x\"y");
  // Find gives a null pointer for an absent key, while "n" above is present and holds a JSON null,
  // so the two cases stay apart.
  EXPECT_EQ(root.Find("missing"), nullptr);

  const JsonTree::Array* list = root.Find("list")->AsArray();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 4u);
  const JsonTree::Array* pair = (*list)[0].AsArray();
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(pair->size(), 2u);
  EXPECT_EQ(*(*pair)[0].Number(), 0.25);
  EXPECT_EQ(*(*pair)[1].Number(), 3.0);
  EXPECT_TRUE((*list)[1].AsObject()->empty());
  EXPECT_TRUE((*list)[2].AsArray()->empty());
  EXPECT_EQ(*(*list)[3].Find("in")->String(), "deep");
}

TEST(JsonTree, ATopLevelValueNeedNotBeAnObject) {
  JsonTree::Value root;
  ContentErrors errors;
  ASSERT_TRUE(JsonTree::Parse("[1, \"two\"]", "t.json", root, errors));
  ASSERT_NE(root.AsArray(), nullptr);
  EXPECT_EQ(root.AsArray()->size(), 2u);
  ASSERT_TRUE(JsonTree::Parse("7", "t.json", root, errors));
  EXPECT_EQ(*root.Number(), 7.0);
}

TEST(JsonTree, RefusesWhatTheContentReaderRefuses) {
  // The brackets are balanced and one level past the limit, so depth is the sole reason to refuse
  // this text.
  const std::string deep =
      std::string(ContentLimits::MaxJsonDepth + 1, '[') + std::string(ContentLimits::MaxJsonDepth + 1, ']');
  const struct {
    std::string Text, Pointer, Message;
  } cases[] = {
      {R"({"keys": [{"a": 1, "a": 2}]})", "/keys/0/a", "appears twice"},
      {R"({"a": [1, 2,]})", "", "malformed JSON"},
      {R"({"a": 1} trailing)", "", "malformed JSON"},
      {"", "", "malformed JSON"},
      {deep, "", "nested deeper than"},
  };
  for (const auto& c : cases) {
    JsonTree::Value root;
    ContentErrors errors;
    EXPECT_FALSE(JsonTree::Parse(c.Text, "bad.json", root, errors)) << c.Text;
    ASSERT_EQ(errors.size(), 1u) << c.Text;
    EXPECT_EQ(errors[0].File, "bad.json");
    // An empty Pointer in the table means the place is not checked for that text, not that the
    // error must have an empty pointer.
    if (!c.Pointer.empty()) {
      EXPECT_EQ(errors[0].Pointer, c.Pointer) << c.Text;
    }
    EXPECT_NE(errors[0].Message.find(c.Message), std::string::npos) << errors[0].Message;
    // The content reader's own tree refuses the same text with the same error.
    ContentErrors same;
    EXPECT_FALSE(ContentJson::Parse(c.Text, "bad.json", same).has_value());
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].Message, errors[0].Message);
  }
}

TEST(ContentJsonParse, BuildsTheSameTreeAsTheLibrary) {
  // 18446744073709551615 is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold
  // exactly, so it shows whether unsigned values keep their own kind.
  const std::string text = R"({"b": [1, 2.5, "s", null, true, {"x": {"y": []}}], "a": -0, "u": 18446744073709551615})";
  ContentErrors errors;
  const auto parsed = ContentJson::Parse(text, "t.json", errors);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(*parsed, ContentJson::Json::parse(text));
  // Equality can hold between an integer and a float of the same value. The written text tells
  // them apart, as 1 and 1.0 do, so both comparisons are needed.
  EXPECT_EQ(parsed->dump(), ContentJson::Json::parse(text).dump());
}

}  // namespace
}  // namespace Engine
