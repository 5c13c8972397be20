/*
 * Lists the libraries loaded at the moment of the call and reopens each by name with flags that
 * pin it; without RM_SANITIZE the function is empty.
 */
#include "engine/core/LeakCheck.h"

#ifdef RM_SANITIZE
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace Engine::LeakCheck {

void KeepLoadedLibraries() {
#ifdef RM_SANITIZE
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is listed with an empty name.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        // Any other value would end the walk early.
        return 0;
      },
      &names);
  // Opened again outside the loader's walk; NODELETE outlives the last dlclose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace Engine::LeakCheck
