// The page's network state: a page sees no interfaces, only whether the browser
// says it is online, which it reports as one interface.
#include <emscripten.h>

#include "engine/sdk/Reachability.h"

namespace Engine::Sdk {

std::vector<NetworkInterfaceInfo> ListNetworkInterfaces() {
  const bool online = EM_ASM_INT({ return (!self.navigator || navigator.onLine) ? 1 : 0; }) != 0;
  return {NetworkInterfaceInfo{"browser", online, false, online}};
}

}  // namespace Engine::Sdk
