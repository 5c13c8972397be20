// The desktop's network state: the system's interfaces.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

#include "engine/sdk/Reachability.h"

namespace Engine::Sdk {

std::vector<NetworkInterfaceInfo> ListNetworkInterfaces() {
  std::vector<NetworkInterfaceInfo> out;
  ifaddrs* list = nullptr;
  // On failure the list is empty, which AnyConnected reads as offline.
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_name == nullptr) continue;
    // getifaddrs gives one entry per address, so a name can repeat. An interface with an IPv4 and
    // an IPv6 entry becomes one item whose flags are merged.
    auto it =
        std::find_if(out.begin(), out.end(), [&](const NetworkInterfaceInfo& i) { return i.Name == a->ifa_name; });
    if (it == out.end()) {
      out.push_back({a->ifa_name});
      it = out.end() - 1;
    }
    it->Up = it->Up || (a->ifa_flags & IFF_UP) != 0;
    it->Loopback = it->Loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
    // ifa_addr may be null for an interface without an address.
    if (a->ifa_addr != nullptr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
      it->HasAddress = true;
  }
  freeifaddrs(list);
  return out;
}

}  // namespace Engine::Sdk
