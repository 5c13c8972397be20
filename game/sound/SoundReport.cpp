/*
 * Copies the audio's own play counts and play history into the report, as an object of counts and
 * an array of plays inside "sound".
 */
#include "game/sound/SoundReport.h"

#include <map>
#include <string>

#include "engine/audio/Audio.h"

namespace Modules::Sound {

void WriteSoundReport(Engine::ReportWriter& report) {
  const Engine::Audio& audio = Engine::MainAudio();
  report.BeginObject("sound");
  report.Field("device", audio.IsOpen());
  report.BeginObject("cues");
  for (const auto& [name, count] : audio.Counts()) report.Field(name, count);
  report.End();
  report.BeginArray("plays");
  for (const Engine::SoundPlay& play : audio.History()) {
    report.BeginObjectElement();
    report.Field("name", play.Name);
    report.Field("at", play.DeviceSeconds);
    report.Field("pitch", static_cast<double>(play.Pitch));
    report.Field("audible", play.Audible);
    report.End();
  }
  report.End();
  // Closes "sound" itself; each Begin call above needs its own End, innermost first.
  report.End();
}

}  // namespace Modules::Sound
