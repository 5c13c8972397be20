// Libraries opened at their first use: a missing one is a clear error, not a crash,
// and a present one hands out its functions.
#include "engine/core/LateLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

TEST(LateLibrary, AMissingLibraryIsAnErrorThatNamesIt) {
  LateLibrary missing("librungmark-no-such-library.so.0");
  std::string error;
  EXPECT_FALSE(missing.Load(&error));
  EXPECT_NE(error.find("librungmark-no-such-library.so.0 could not be loaded"), std::string::npos) << error;
  // Asked again, it answers the same without trying again.
  std::string again;
  EXPECT_FALSE(missing.Load(&again));
  EXPECT_EQ(again, error);
  EXPECT_FALSE(missing.Load());
}

TEST(LateLibrary, HandsOutTheFunctionsOfALibraryItOpens) {
  LateLibrary math("libm.so.6");
  std::string error;
  ASSERT_TRUE(math.Load(&error)) << error;
  EXPECT_TRUE(error.empty());
  using Cos = double (*)(double);
  const auto cosine = reinterpret_cast<Cos>(math.Symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
}

TEST(LateLibraryDeathTest, CallingIntoAMissingFunctionOrLibraryStops) {
  LateLibrary math("libm.so.6");
  EXPECT_DEATH(math.Symbol("rungmark_no_such_function"), "libm.so.6 has no function rungmark_no_such_function");
  LateLibrary missing("librungmark-no-such-library.so.0");
  EXPECT_DEATH(missing.Symbol("cos"), "could not be loaded");
}

}  // namespace
}  // namespace Engine
