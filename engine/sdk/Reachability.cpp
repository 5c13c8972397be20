/*
 * Decides whether the machine is connected from the interface list; an empty list, or one with
 * loopback alone, means not connected.
 */
#include "engine/sdk/Reachability.h"

#include <algorithm>

namespace Engine::Sdk {

bool AnyConnected(const std::vector<NetworkInterfaceInfo>& interfaces) {
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetworkInterfaceInfo& i) { return i.Up && !i.Loopback && i.HasAddress; });
}

bool HasNetworkConnection() { return AnyConnected(ListNetworkInterfaces()); }

}  // namespace Engine::Sdk
