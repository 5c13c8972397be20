/*
 * Decodes WAV and OGG Vorbis bytes into interleaved 16-bit samples, checking sizes before they are
 * used to read or allocate. A file is measured, read whole and passed to a decoder by its
 * extension. WAV chunks are walked directly, while OGG data has its comment header checked before
 * stb_vorbis sees it and is then decoded piece by piece under a length limit. Failures return
 * nothing and leave a reason in the error string, to which the file loader adds the path.
 */
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

// The decoder's declarations; its implementation is compiled in StbVorbis.cpp.
#define STB_VORBIS_HEADER_ONLY
#include "engine/audio/StbVorbisConfig.h"

namespace Engine {
namespace {

// Joining single bytes works at any alignment and on any byte order: 44 AC 00 00 in hex gives
// 44100. The casts come before the shifts so that a high top byte does not land in a signed int's
// sign bit.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The first `count` packets of an Ogg stream's first logical stream, joined
// from its pages' segments; fewer when the data ends or a page is malformed.
std::vector<std::vector<uint8_t>> FirstOggPackets(std::span<const uint8_t> bytes, size_t count) {
  // The last entry is always the packet still being filled, so the whole ones number one fewer
  // than the size until the final packet ends.
  std::vector<std::vector<uint8_t>> packets(1);
  size_t at = 0;
  while (at + 27 <= bytes.size() && packets.size() <= count) {
    if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) break;
    // An Ogg page header is 27 bytes, the last of them the number of entries in the segment table
    // that follows.
    const size_t segments = bytes[at + 26];
    const size_t table = at + 27;
    if (table + segments > bytes.size()) break;
    size_t body = table + segments;
    for (size_t i = 0; i < segments; ++i) {
      const size_t length = bytes[table + i];
      if (body + length > bytes.size()) return {packets.begin(), packets.end() - 1};
      packets.back().insert(packets.back().end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                            bytes.begin() + static_cast<std::ptrdiff_t>(body + length));
      body += length;
      // A segment of 255 bytes means that the packet goes on, even into the next page; a shorter
      // one ends it. A packet of 600 bytes is stored as 255, 255 and 90, and one of 510 as 255,
      // 255 and 0.
      if (length < 255) {
        if (packets.size() == count) return packets;
        packets.emplace_back();
      }
    }
    at = body;
  }
  packets.pop_back();  // the one still open is not whole
  return packets;
}

// stb_vorbis trusts the comment header's lengths (a length of 2^32 - 1 makes it
// write before a zero-sized block): check that every length fits in the packet.
bool CommentHeaderFits(std::span<const uint8_t> bytes) {
  const auto packets = FirstOggPackets(bytes, 2);
  if (packets.size() < 2) return false;
  const std::vector<uint8_t>& p = packets[1];
  // The second Vorbis packet must be the comment header: type 3, then the word vorbis, seven bytes
  // in all.
  if (p.size() < 7 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0) return false;
  size_t at = 7;
  // Reads one length and steps past it. The position never exceeds the packet's size, so the
  // subtractions below cannot wrap.
  auto take = [&](size_t& length) {
    if (at + 4 > p.size()) return false;
    length = Le32(p.data() + at);
    at += 4;
    return true;
  };
  size_t vendor = 0;
  if (!take(vendor) || vendor > p.size() - at) return false;
  at += vendor;
  size_t comments = 0;
  // Each comment takes at least the four bytes of its own length, so 40 remaining bytes allow at
  // most 10 comments.
  if (!take(comments) || comments > (p.size() - at) / 4) return false;
  for (size_t i = 0; i < comments; ++i) {
    size_t length = 0;
    if (!take(length) || length > p.size() - at) return false;
    at += length;
  }
  return true;
}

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
    // Comparing with what is left, instead of adding the size to the position, cannot overflow.
    if (size > bytes.size() - body) {
      error = "a chunk runs past the end of the file";
      return std::nullopt;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "the format chunk is too short";
        return std::nullopt;
      }
      // Offsets count from the chunk's start, so the format fields begin after its 8 bytes of name
      // and size.
      uint16_t format = Le16(chunk + 8);
      // The extensible header carries the real format in its sub-format's first bytes.
      if (format == 0xFFFE && size >= 40) format = Le16(chunk + 8 + 24);
      channels = Le16(chunk + 10);
      // A rate too large for an int turns negative here and is refused by the range check below.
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
      // Drops an incomplete last frame: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are
      // kept as 2 frames.
      clip.Samples.resize(count - count % static_cast<size_t>(channels));
      const uint8_t* data = bytes.data() + body;
      for (size_t i = 0; i < clip.Samples.size(); ++i) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        clip.Samples[i] = bits == 16 ? static_cast<int16_t>(Le16(data + 2 * i))
                                     : static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
      }
      // The first data chunk ends the walk. An empty one still gives a clip, with no samples,
      // which Audio::LoadClip refuses.
      return clip;
    }
    // A chunk of 5 bytes is followed by one padding byte, so the next begins 6 bytes after the
    // body.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

std::optional<SoundClip> DecodeOgg(std::span<const uint8_t> bytes, std::string& error) {
  // This limit also keeps the byte count within the int that the decoder takes.
  if (bytes.size() > MaxSoundFileBytes) {
    error = "too big";
    return std::nullopt;
  }
  if (!CommentHeaderFits(bytes)) {
    error = "not a readable OGG Vorbis stream (its headers are damaged)";
    return std::nullopt;
  }
  // The decoder works in an arena of its own: a damaged header that asks for a
  // huge table fails to open instead of taking the machine's memory.
  std::vector<char> arena(OggDecoderArenaBytes);
  // The decoder's state lives inside the arena, so the arena must outlast every use of the handle.
  stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
  int status = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &status, &alloc);
  if (vorbis == nullptr) {
    error = "not a readable OGG Vorbis stream";
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1000 || info.sample_rate > 192000) {
    stb_vorbis_close(vorbis);
    error = "only mono and stereo OGG of 1 to 192 kHz is supported (" + std::to_string(info.channels) + " channels, " +
            std::to_string(info.sample_rate) + " Hz)";
    return std::nullopt;
  }
  SoundClip clip;
  clip.SampleRate = static_cast<int>(info.sample_rate);
  clip.Channels = info.channels;
  // Room for 4096 frames, which is 8192 samples in stereo. The decoder is given the size in
  // samples but answers in frames, hence the multiplication when copying.
  std::vector<short> chunk(4096u * static_cast<size_t>(info.channels));
  // For 44100 Hz stereo this is 600 * 44100 * 2 = 52920000 samples.
  const size_t maxSamples = MaxSoundSeconds * clip.SampleRate * static_cast<size_t>(clip.Channels);
  for (;;) {
    const int frames =
        stb_vorbis_get_samples_short_interleaved(vorbis, info.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    clip.Samples.insert(clip.Samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    // Checked after every piece, so a small file that decodes to hours of sound is dropped at most
    // one piece past the limit.
    if (clip.Samples.size() > maxSamples) {
      stb_vorbis_close(vorbis);
      error = "longer than " + std::to_string(MaxSoundSeconds) + " seconds";
      return std::nullopt;
    }
  }
  stb_vorbis_close(vorbis);
  if (clip.Samples.empty()) {
    error = "an OGG Vorbis stream without sound";
    return std::nullopt;
  }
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
  // Fails too when the file has become shorter since it was measured, so a partly filled buffer is
  // not decoded.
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
  // Puts the path before the decoder's reason, as in "hit.wav: no data chunk".
  if (!clip) error = file.string() + ": " + error;
  return clip;
}

}  // namespace Engine
