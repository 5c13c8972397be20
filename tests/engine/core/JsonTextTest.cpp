// Hand-written JSON strings stay one valid string whatever the text holds.
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(JsonText, QuotesAndEscapesWhatJsonCannotHoldAsIs) {
  const struct {
    std::string Text, Json;
  } cases[] = {{"", R"("")"},
               {"level_01", R"("level_01")"},
               {"say \"hi\"", R"("say \"hi\"")"},
               {"a\\b", R"("a\\b")"},
               {"two\nlines\r\tend", R"("two\nlines\r\tend")"},
               {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
               {"\x1f", R"("\u001f")"},
               {"caf\xc3\xa9", "\"caf\xc3\xa9\""}};  // UTF-8 passes through
  for (const auto& c : cases) EXPECT_EQ(JsonQuoted(c.Text), c.Json) << c.Json;
  std::string out = "[";
  AppendJsonString(out, "x");
  EXPECT_EQ(out, R"(["x")");
}

}  // namespace
}  // namespace Engine
