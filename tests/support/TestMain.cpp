// The entry point of every test program.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests fork; the thread-safe style re-runs the test in a fresh process,
  // away from the log sinks and stores other tests leave behind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
