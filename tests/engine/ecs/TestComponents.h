// Small components shared by the ECS tests.
#pragma once

#include <string>
#include <vector>

namespace EcsTests {

struct Position {
  float X;
  float Y;
  float Z;
};

struct Velocity {
  float X;
  float Y;
};

struct Health {
  int Value;
};

struct Frozen {};
struct Signal {};

// A tag that still carries a field, declared as ignored for filter access.
struct Marked {
  static constexpr bool IgnoreInFilter = true;
  int Unused;
};

// Records every value its reset routine sees.
struct Tracked {
  int Value;
  static std::vector<int>& Resets() {
    static std::vector<int> resets;
    return resets;
  }
  static void Reset(Tracked& tracked) { Resets().push_back(tracked.Value); }
};

}  // namespace EcsTests
