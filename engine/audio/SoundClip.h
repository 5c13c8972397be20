// Decoded sound: 16-bit PCM samples, interleaved when there is more than one
// channel. WAV (PCM 8 or 16 bit) and OGG Vorbis files decode into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct SoundClip {
  int SampleRate = 0;
  int Channels = 0;
  std::vector<int16_t> Samples;  // frames * channels

  size_t Frames() const { return Channels > 0 ? Samples.size() / static_cast<size_t>(Channels) : 0; }
  double Seconds() const { return SampleRate > 0 ? static_cast<double>(Frames()) / SampleRate : 0.0; }
};

// A sound file bigger than this is refused rather than read into memory.
inline constexpr size_t MaxSoundFileBytes = 16u * 1024u * 1024u;
// Nor is a sound that decodes to more than this (a loop of music is well under it).
inline constexpr size_t MaxSoundSeconds = 600;
// What the OGG decoder may use for its tables while it works.
inline constexpr size_t OggDecoderArenaBytes = 1u * 1024u * 1024u;

// RIFF WAVE with PCM data of 8 or 16 bits, one or two channels. Nothing, with
// the reason in `error`, for anything else or a file cut short.
std::optional<SoundClip> DecodeWav(std::span<const uint8_t> bytes, std::string& error);
// OGG Vorbis, one or two channels.
std::optional<SoundClip> DecodeOgg(std::span<const uint8_t> bytes, std::string& error);
// Reads a .wav or .ogg file by its extension.
std::optional<SoundClip> LoadSoundFile(const std::filesystem::path& file, std::string& error);

}  // namespace Engine
