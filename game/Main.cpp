// rungmark: the game's program. Everything it runs is content; this only starts the engine.
#include "engine/app/Application.h"

int main(int argc, char** argv) { return Engine::RunProgram(argc, argv); }
