// rungmark: the game's program. Everything it runs is content; this registers the
// game's types, starts the engine and installs the per-run helpers (round
// recorder, autoplay bot) from the options.
#include "engine/app/Application.h"
#include "game/autoplay/RunSession.h"
#include "game/game_flow/GameTypes.h"

int main(int argc, char** argv) {
  Modules::RegisterGameTypes();
  return Engine::RunProgram(argc, argv, Modules::Autoplay::InstallRunSession);
}
