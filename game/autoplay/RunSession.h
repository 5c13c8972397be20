// The per-run helpers the program installs from its options: the round recorder
// (always: it feeds --rounds and --report) and the autoplay bot (--autoplay).
#pragma once

namespace Engine {
class Application;
}

namespace Modules::Autoplay {

void InstallRunSession(Engine::Application& app);

}  // namespace Modules::Autoplay
