// The machine's network state, as a phone's reachability check would give it:
// connected while a non-loopback interface is up and holds an address. In the
// browser the one interface is the browser's own online state.
#pragma once

#include <string>
#include <vector>

namespace Engine::Sdk {

struct NetworkInterfaceInfo {
  std::string Name;
  bool Up = false;
  bool Loopback = false;
  bool HasAddress = false;  // an IPv4 or IPv6 address
};

// The interfaces as the system lists them (one entry per name).
std::vector<NetworkInterfaceInfo> ListNetworkInterfaces();

// True when some interface of `interfaces` is up, not loopback, with an address.
bool AnyConnected(const std::vector<NetworkInterfaceInfo>& interfaces);

// AnyConnected(ListNetworkInterfaces()).
bool HasNetworkConnection();

}  // namespace Engine::Sdk
