// Help for the leak checker of the sanitizer build.
#pragma once

namespace Engine::LeakCheck {

// In a sanitizer build, keeps every shared library loaded now in memory until
// the process ends. The GL driver is loaded by the window system and unloaded
// at exit before the leak checker runs; its own leaks would then show up with
// no library name, and the suppressions (tests/lsan.supp) could not name them.
// Does nothing in other builds.
void KeepLoadedLibraries();

}  // namespace Engine::LeakCheck
