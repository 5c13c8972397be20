// Reachability: connected only through an interface that is up, not loopback
// and holds an address; the real list always has the loopback interface.
#include "engine/sdk/Reachability.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine::Sdk {
namespace {

TEST(Reachability, OnlyAnUpNonLoopbackInterfaceWithAnAddressCounts) {
  struct Case {
    NetworkInterfaceInfo Interface;
    bool Connected;
  } cases[] = {
      {{"lo", true, true, true}, false},
      {{"eth0", false, false, true}, false},
      {{"eth0", true, false, false}, false},
      {{"wlan0", true, false, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(AnyConnected({c.Interface}), c.Connected) << c.Interface.Name;
  EXPECT_FALSE(AnyConnected({}));
  EXPECT_TRUE(AnyConnected({cases[0].Interface, cases[3].Interface}));
}

TEST(Reachability, TheMachinesListHasItsLoopbackAndTheAnswerFollowsIt) {
  const auto list = ListNetworkInterfaces();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const NetworkInterfaceInfo& i) { return i.Loopback; }));
  EXPECT_EQ(HasNetworkConnection(), AnyConnected(list));
}

}  // namespace
}  // namespace Engine::Sdk
