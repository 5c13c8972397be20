// Help for the leak checker of the sanitizer build.
#pragma once

namespace Engine::LeakCheck {

// In a sanitizer build, keeps every shared library loaded now in memory until
// the process ends. The GL driver is loaded by the window system and unloaded
// at exit before the leak checker runs: what it still held then shows up as
// leaks with no library name. Kept loaded, its memory is reachable from its own
// globals, as it is in a normal run, and the leak checker reports only real
// leaks. Does nothing in other builds.
void KeepLoadedLibraries();

}  // namespace Engine::LeakCheck
