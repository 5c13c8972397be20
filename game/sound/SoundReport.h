// The --report's "sound" section: whether a device was open, how often each cue
// played, and each cue's start on the device's clock with its pitch (the sound
// test lines them up with the recorded output; a long run lists its latest ones).
#pragma once

#include "engine/app/FrameStats.h"

namespace Modules::Sound {

void WriteSoundReport(Engine::ReportWriter& report);

}  // namespace Modules::Sound
