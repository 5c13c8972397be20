#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

// stb_vorbis is a single-file library: its implementation is compiled here only.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#endif
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {
namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::optional<SoundClip> DecodeWav(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  int channels = 0;
  int rate = 0;
  int bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = Le32(chunk + 4);
    const size_t body = at + 8;
    if (size > bytes.size() - body) {
      error = "a chunk runs past the end of the file";
      return std::nullopt;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "the format chunk is too short";
        return std::nullopt;
      }
      uint16_t format = Le16(chunk + 8);
      // The extensible header carries the real format in its sub-format's first bytes.
      if (format == 0xFFFE && size >= 40) format = Le16(chunk + 8 + 24);
      channels = Le16(chunk + 10);
      rate = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
      if (format != 1) {
        error = "only PCM WAV is supported (format " + std::to_string(format) + ")";
        return std::nullopt;
      }
      if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000) {
        error = "unsupported PCM layout (" + std::to_string(channels) + " channels, " + std::to_string(bits) +
                " bits, " + std::to_string(rate) + " Hz)";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return std::nullopt;
      }
      SoundClip clip;
      clip.SampleRate = rate;
      clip.Channels = channels;
      const size_t sampleBytes = static_cast<size_t>(bits / 8);
      const size_t count = size / sampleBytes;
      clip.Samples.resize(count - count % static_cast<size_t>(channels));
      const uint8_t* data = bytes.data() + body;
      for (size_t i = 0; i < clip.Samples.size(); ++i) {
        clip.Samples[i] = bits == 16 ? static_cast<int16_t>(Le16(data + 2 * i))
                                     : static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
      }
      return clip;
    }
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

std::optional<SoundClip> DecodeOgg(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "too big";
    return std::nullopt;
  }
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
  if (frames < 0 || output == nullptr) {
    error = "not a readable OGG Vorbis stream";
    return std::nullopt;
  }
  SoundClip clip;
  clip.SampleRate = rate;
  clip.Channels = channels;
  if (channels < 1 || channels > 2) {
    std::free(output);
    error = "only mono and stereo OGG is supported (" + std::to_string(channels) + " channels)";
    return std::nullopt;
  }
  clip.Samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(output);
  return clip;
}

std::optional<SoundClip> LoadSoundFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  if (size > MaxSoundFileBytes) {
    error = file.string() + ": bigger than " + std::to_string(MaxSoundFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::optional<SoundClip> clip;
  if (ext == ".wav") {
    clip = DecodeWav(bytes, error);
  } else if (ext == ".ogg") {
    clip = DecodeOgg(bytes, error);
  } else {
    error = "not a .wav or .ogg file";
  }
  if (!clip) error = file.string() + ": " + error;
  return clip;
}

}  // namespace Engine
