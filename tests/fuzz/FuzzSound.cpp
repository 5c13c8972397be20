// libFuzzer target: the sound decoders (WAV and OGG Vorbis through stb_vorbis),
// and that what they accept is a whole number of frames in a layout we can play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/SoundClip.h"

namespace {

void Check(const std::optional<Engine::SoundClip>& clip) {
  if (!clip) return;
  if (clip->Channels < 1 || clip->Channels > 2 || clip->SampleRate <= 0) std::abort();
  if (clip->Samples.size() % static_cast<size_t>(clip->Channels) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  Check(Engine::DecodeWav(bytes, error));
  Check(Engine::DecodeOgg(bytes, error));
  return 0;
}
