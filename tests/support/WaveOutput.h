// Reads what OpenAL Soft's wave-file backend wrote (16-bit PCM, any channel
// count, folded to mono) and measures its loudness in windows of time, for the
// tests that listen to the game. Independent of the engine's own decoder.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tests {

struct WaveOutput {
  int SampleRate = 0;
  std::vector<float> Mono;  // -1..1

  double Seconds() const { return SampleRate > 0 ? static_cast<double>(Mono.size()) / SampleRate : 0.0; }

  // Root mean square over [from, to) seconds, clipped to the recording; 0 for an empty window.
  double Rms(double from, double to) const {
    const auto begin = static_cast<size_t>(std::max(0.0, from) * SampleRate);
    const auto end = std::min(Mono.size(), static_cast<size_t>(std::max(0.0, to) * SampleRate));
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(Mono[i]) * Mono[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
  }

  // The loudest RMS of `window`-second windows that start within [from, to).
  double PeakRms(double from, double to, double window = 0.02) const {
    double best = 0.0;
    for (double t = from; t < to; t += window / 2) best = std::max(best, Rms(t, t + window));
    return best;
  }

  // Reads a RIFF WAVE file of 16-bit PCM; SampleRate stays 0 when it cannot.
  static WaveOutput Read(const std::filesystem::path& file) {
    WaveOutput out;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return out;
    auto le32 = [&](size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); };
    auto le16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
    int channels = 0;
    int bits = 0;
    int rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
      const uint32_t size = le32(at + 4);
      if (std::memcmp(&b[at], "fmt ", 4) == 0) {
        channels = le16(at + 10);
        rate = static_cast<int>(le32(at + 12));
        bits = le16(at + 22);
      } else if (std::memcmp(&b[at], "data", 4) == 0) {
        if (bits != 16 || channels < 1) return out;
        // A recording stopped mid-run may leave the data size unwritten: read what is there.
        const size_t available = b.size() - (at + 8);
        const size_t bytes = (size == 0 || size > available) ? available : size;
        const size_t frames = bytes / (2u * static_cast<size_t>(channels));
        out.Mono.resize(frames);
        for (size_t f = 0; f < frames; ++f) {
          float sum = 0.0f;
          for (int c = 0; c < channels; ++c)
            sum += static_cast<float>(static_cast<int16_t>(le16(at + 8 + 2 * (f * channels + c)))) / 32768.0f;
          out.Mono[f] = sum / static_cast<float>(channels);
        }
        out.SampleRate = rate;
        return out;
      }
      at += 8 + size + (size & 1u);
    }
    return out;
  }

  // An OpenAL Soft configuration that sends all output to `wav` as 16-bit mono at
  // 22050 Hz; point ALSOFT_CONF at the returned file before the first OpenAL call.
  static std::filesystem::path WriteConfig(const std::filesystem::path& folder, const std::filesystem::path& wav) {
    const std::filesystem::path conf = folder / "alsoft.conf";
    std::ofstream out(conf);
    out << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 22050\n"
        << "[wave]\nfile = " << wav.string() << "\n";
    return conf;
  }
};

}  // namespace Tests
