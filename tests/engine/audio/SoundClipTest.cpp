// WAV and OGG decoding: the layouts the game ships, the damaged files it must
// refuse with a reason, and the checked-in music through stb_vorbis.
#include "engine/audio/SoundClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The shift takes the low byte first, so the file is little-endian whatever the host: 22050 is
// 0x5622 and is written as 22 56 00 00.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without a terminator, which is why the tag "fmt " must keep its
// trailing space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe 16-bit mono PCM at 22050 Hz, and a test names just the fields it changes.
// Designated initializers must follow declaration order, so moving a field here breaks the calls
// below.
struct WavSpec {
  uint16_t Format = 1;
  uint16_t Channels = 1;
  uint32_t Rate = 22050;
  uint16_t Bits = 16;
  Bytes Data;
  bool Extensible = false;
  bool ListChunkFirst = false;  // an odd-sized chunk before the format, padded
};

Bytes MakeWav(const WavSpec& s) {
  Bytes b;
  PutTag(b, "RIFF");
  // The RIFF size stays 0. Files built here are expected to decode, so the decoder cannot depend
  // on this field.
  Put32(b, 0);
  PutTag(b, "WAVE");
  if (s.ListChunkFirst) {
    PutTag(b, "LIST");
    // The size says 3 but four bytes follow, because RIFF chunks are padded to an even length and
    // the pad is not counted. A reader that skipped only 3 bytes would start on the pad and miss
    // "fmt ".
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  PutTag(b, "fmt ");
  // The extensible form adds a 2-byte length and 22 bytes of extension to the basic 16, which
  // makes 40.
  Put32(b, s.Extensible ? 40 : 16);
  Put16(b, s.Extensible ? 0xFFFE : s.Format);
  Put16(b, s.Channels);
  Put32(b, s.Rate);
  // Bytes per second. The multiplication comes before the division by 8: 44100 * 2 * 16 / 8 =
  // 176400.
  Put32(b, s.Rate * s.Channels * s.Bits / 8);
  Put16(b, static_cast<uint16_t>(s.Channels * s.Bits / 8));
  Put16(b, s.Bits);
  if (s.Extensible) {
    Put16(b, 22);
    Put16(b, s.Bits);
    Put32(b, 4);
    Put16(b, s.Format);  // the sub-format GUID starts with the format code
    // These bytes fill the 16-byte sub-format field with zeros, so the extensible case passes only
    // if the decoder goes by the leading format code.
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(s.Data.size()));
  b.insert(b.end(), s.Data.begin(), s.Data.end());
  return b;
}

TEST(SoundClip, DecodesThePcmLayoutsItSupports) {
  std::string error;
  // 16-bit mono: samples as written.
  auto mono = Engine::DecodeWav(MakeWav({.Data = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F}}), error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->SampleRate, 22050);
  EXPECT_EQ(mono->Channels, 1);
  // Little-endian pairs: 00 40 is 0x4000 = 16384, 00 C0 is 0xC000 = -16384, and FF 7F is the
  // largest 16-bit value.
  EXPECT_EQ(mono->Samples, (std::vector<int16_t>{16384, -16384, 32767}));

  // 8-bit: unsigned around 128, widened to 16 bits.
  auto eight = Engine::DecodeWav(MakeWav({.Bits = 8, .Data = {128, 255, 0}}), error);
  ASSERT_TRUE(eight) << error;
  // Each byte has 128 subtracted and is then multiplied by 256, so 255 gives 32512 and 0 gives
  // -32768.
  EXPECT_EQ(eight->Samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8}));

  // Stereo, extensible header (OpenAL Soft's own output), an odd chunk in front.
  auto stereo = Engine::DecodeWav(
      MakeWav(
          {.Channels = 2, .Rate = 44100, .Data = {1, 0, 2, 0, 3, 0, 4, 0}, .Extensible = true, .ListChunkFirst = true}),
      error);
  ASSERT_TRUE(stereo) << error;
  EXPECT_EQ(stereo->Channels, 2);
  // Eight data bytes at four per stereo frame make two frames, while Samples keeps all four values
  // interleaved.
  EXPECT_EQ(stereo->Frames(), 2u);
  EXPECT_EQ(stereo->Samples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(SoundClip, RefusesDamagedOrUnsupportedWavWithAReason) {
  Bytes truncated = MakeWav({.Data = Bytes(100, 0)});
  // The data chunk still declares 100 bytes, but only 90 are left.
  truncated.resize(truncated.size() - 10);
  Bytes noData = MakeWav({.Data = {}});
  // With no samples, the last 8 bytes are the data chunk's own tag and size, so this leaves a file
  // that ends right after the format chunk.
  noData.resize(noData.size() - 8);
  Bytes notRiff = MakeWav({.Data = {0, 0}});
  std::memcpy(notRiff.data(), "RIFX", 4);
  const struct {
    const char* Name;
    Bytes File;
    const char* Reason;
  } cases[] = {
      {"cut short", truncated, "past the end"},
      {"no data chunk", noData, "no data chunk"},
      {"not RIFF", notRiff, "not a RIFF WAVE"},
      {"float samples", MakeWav({.Format = 3, .Bits = 32, .Data = Bytes(8, 0)}), "only PCM"},
      {"24-bit", MakeWav({.Bits = 24, .Data = Bytes(6, 0)}), "unsupported PCM layout"},
      {"six channels", MakeWav({.Channels = 6, .Data = Bytes(12, 0)}), "unsupported PCM layout"},
      {"empty", Bytes{}, "not a RIFF WAVE"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a reason left by the case before cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(Engine::DecodeWav(c.File, error)) << c.Name;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
  }
}

TEST(SoundClip, DecodesTheShippedMusicThroughVorbis) {
  std::string error;
  auto clip = Engine::LoadSoundFile(std::filesystem::path(RM_SOURCE_CONTENT_DIR) / "sounds/music_race.ogg", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->SampleRate, 22050);
  EXPECT_EQ(clip->Channels, 1);
  EXPECT_NEAR(clip->Seconds(), 16.27, 0.05);
  // Music, not silence: a good share of the samples are far from zero.
  size_t loud = 0;
  for (int16_t s : clip->Samples) loud += std::abs(s) > 2000 ? 1 : 0;
  EXPECT_GT(loud, clip->Samples.size() / 10);
}

TEST(SoundClip, RefusesOggWhoseHeaderLengthsRunPastThePacket) {
  std::ifstream in(std::filesystem::path(RM_SOURCE_CONTENT_DIR) / "sounds/music_menu.ogg", std::ios::binary);
  const Bytes good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A Vorbis comment header packet opens with type byte 3 and "vorbis". The 32-bit vendor length
  // follows these seven bytes.
  const uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  const auto comment = std::search(good.begin(), good.end(), std::begin(tag), std::end(tag));
  // A file that could not be opened leaves the buffer empty and the search at its end, so this
  // stops the test before anything is indexed.
  ASSERT_NE(comment, good.end());
  const size_t lengthAt = static_cast<size_t>(comment - good.begin()) + 7;
  // Read as signed, the first two are -1 and the largest 32-bit integer, values that upset
  // additions and comparisons. The third overflows nothing and is simply too long.
  for (uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, 100000u}) {
    Bytes bad = good;
    for (int i = 0; i < 4; ++i) bad[lengthAt + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    std::string error;
    EXPECT_FALSE(Engine::DecodeOgg(bad, error)) << length;
    EXPECT_NE(error.find("headers are damaged"), std::string::npos) << error;
  }
  // The first pages alone (the rest cut off) are refused too, not read past their end.
  std::string error;
  EXPECT_FALSE(Engine::DecodeOgg(std::span(good).first(60), error));
  // The untouched bytes must decode, which shows that the refusals above come from the edits and
  // not from the file itself.
  EXPECT_TRUE(Engine::DecodeOgg(good, error)) << error;
}

TEST(SoundClip, RefusesFilesThatAreNotSound) {
  Tests::TempDir dir;
  // The WAV text is just the 12-byte signature, so it passes as RIFF WAVE and then has no chunks
  // to offer.
  const struct {
    const char* Name;
    std::string Text;
    const char* Reason;
  } cases[] = {
      {"broken.ogg", "OggS but not really vorbis", "not a readable OGG"},
      {"noise.wav", "RIFF....WAVE", "no format chunk"},
      {"sound.mp3", "ID3", "not a .wav or .ogg"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Engine::LoadSoundFile(dir.Write(c.Name, c.Text), error)) << c.Name;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    EXPECT_NE(error.find(c.Name), std::string::npos) << "the error names the file: " << error;
  }
  std::string error;
  EXPECT_FALSE(Engine::LoadSoundFile(dir / "missing.wav", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
