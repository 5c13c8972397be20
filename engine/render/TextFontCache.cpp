// The baked glyph atlas kept on disk between runs: baking the distance fields
// is most of the start-up time, and the result only changes with the fonts.
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/TextFont.h"
#include "engine/render/TextFontRules.h"

namespace Engine {

namespace {

constexpr char kMagic[4] = {'R', 'M', 'F', 'A'};
// These limits stop a damaged count or height before it drives a long loop or a large size. A bake
// stores at most 205 glyphs per table, the length of Charset.
constexpr uint32_t kMaxGlyphs = 4096;
constexpr int kMaxAtlasHeight = 8192;

// Takes the whole 64-bit value in one step, and the result depends on the order of the calls, so
// reordering them in CacheKey invalidates existing caches.
uint64_t Mix(uint64_t hash, uint64_t value) {
  // 64-bit FNV-1a step over the value's bytes' worth.
  hash ^= value;
  return hash * 0x100000001b3ull;
}

// Copies the value's memory as it is, so T must be trivially copyable and the file carries the
// machine's own byte order.
template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads values off a byte buffer; any read past its end fails every later one.
struct Reader {
  // Held by reference, so the string must outlive the reader.
  const std::string& Bytes;
  size_t At = 0;
  bool Ok = true;
  template <class T>
  T Get() {
    T value{};
    // At never passes the end, so the subtraction cannot wrap. A failed read returns a zero value
    // and leaves At where it was.
    if (!Ok || Bytes.size() - At < sizeof(T)) {
      Ok = false;
      return value;
    }
    std::memcpy(&value, Bytes.data() + At, sizeof(T));
    At += sizeof(T);
    return value;
  }
};

// Writes nine floats and a flag byte, 37 bytes, field by field so that no struct padding reaches
// the file. GetGlyph must read the same fields in the same order.
void PutGlyph(std::string& out, const GlyphInfo& g) {
  for (float v : {g.X0, g.Y0, g.X1, g.Y1, g.Advance, g.U0, g.V0, g.U1, g.V1}) Put(out, v);
  Put(out, static_cast<uint8_t>(g.HasBitmap ? 1 : 0));
}

GlyphInfo GetGlyph(Reader& in) {
  GlyphInfo g;
  for (float* v : {&g.X0, &g.Y0, &g.X1, &g.Y1, &g.Advance, &g.U0, &g.V0, &g.U1, &g.V1}) *v = in.Get<float>();
  g.HasBitmap = in.Get<uint8_t>() != 0;
  return g;
}

}  // namespace

uint64_t TextFont::CacheKey() const {
  uint64_t key = 0xcbf29ce484222325ull;
  key = Mix(key, Detail::kAtlasCacheVersion);
  key = Mix(key, static_cast<uint64_t>(Detail::kAtlasWidth));
  key = Mix(key, static_cast<uint64_t>(Detail::kOnEdge));
  key = Mix(key, static_cast<uint64_t>(kPadding));
  // Scaled before truncation so a change in the fraction counts too: 40.0 becomes 40000, 40.5
  // becomes 40500.
  key = Mix(key, static_cast<uint64_t>(kBakeSize * 1000.0f));
  for (uint32_t c : Detail::Charset()) key = Mix(key, c);
  for (const auto& face : _faces) {
    if (!face) {
      // An absent bold face still enters the key, so installing one later leads to a new bake.
      key = Mix(key, 0);
      continue;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(face->Data.data()), face->Data.size());
    key = Mix(key, bytes.size());
    // std::hash may differ between standard libraries; a different value here only makes the cache
    // stale.
    key = Mix(key, std::hash<std::string_view>{}(bytes));
  }
  return key;
}

bool TextFont::ReadCache(const std::filesystem::path& file, uint64_t key) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return false;
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  Reader in{bytes};
  char magic[4];
  for (char& c : magic) c = in.Get<char>();
  if (!in.Ok || std::memcmp(magic, kMagic, 4) != 0 || in.Get<uint64_t>() != key) return false;
  const float ascent = in.Get<float>(), descent = in.Get<float>(), lineHeight = in.Get<float>();
  const float solidX = in.Get<float>(), solidY = in.Get<float>();
  const int width = in.Get<int32_t>(), height = in.Get<int32_t>();
  if (!in.Ok || width != Detail::kAtlasWidth || height <= 0 || height > kMaxAtlasHeight) return false;
  // Everything is read into locals, and members are assigned only after the last check. A rejected
  // file therefore leaves the font untouched for Bake.
  std::unordered_map<uint32_t, GlyphInfo> glyphs[2];
  for (auto& table : glyphs) {
    const uint32_t count = in.Get<uint32_t>();
    if (!in.Ok || count > kMaxGlyphs) return false;
    for (uint32_t i = 0; i < count && in.Ok; ++i) {
      const uint32_t codepoint = in.Get<uint32_t>();
      table[codepoint] = GetGlyph(in);
    }
  }
  const GlyphInfo missing = GetGlyph(in);
  const size_t atlasBytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The rest of the file must be exactly the atlas, 524288 bytes for 1024 by 512, so both
  // truncated files and trailing data are refused.
  if (!in.Ok || bytes.size() - in.At != atlasBytes) return false;
  _ascent = ascent;
  _descent = descent;
  _lineHeight = lineHeight;
  _solidTexel = Vec2(solidX, solidY);
  // Recomputed as in Bake: the stored texel counts rows from the top, so y = 3 in 512 rows becomes
  // v = 509/512. The height check above keeps the divisor positive.
  _solidUv =
      Vec2(solidX / static_cast<float>(width), (static_cast<float>(height) - solidY) / static_cast<float>(height));
  _atlasWidth = width;
  _atlasHeight = height;
  _glyphs[0] = std::move(glyphs[0]);
  _glyphs[1] = std::move(glyphs[1]);
  _missing = missing;
  _atlas.assign(bytes.begin() + static_cast<long>(in.At), bytes.end());
  return true;
}

void TextFont::WriteCache(const std::filesystem::path& file, uint64_t key) const {
  std::string out;
  out.append(kMagic, 4);
  // The key follows the tag directly so ReadCache can turn down a stale file before parsing the
  // rest. From here on, the order of writes must mirror the order of its reads.
  Put(out, key);
  for (float v : {_ascent, _descent, _lineHeight, _solidTexel.x, _solidTexel.y}) Put(out, v);
  Put(out, static_cast<int32_t>(_atlasWidth));
  Put(out, static_cast<int32_t>(_atlasHeight));
  for (const auto& table : _glyphs) {
    Put(out, static_cast<uint32_t>(table.size()));
    for (const auto& [codepoint, glyph] : table) {
      Put(out, codepoint);
      PutGlyph(out, glyph);
    }
  }
  PutGlyph(out, _missing);
  out.append(reinterpret_cast<const char*>(_atlas.data()), _atlas.size());

  // Written beside and renamed into place, so a run killed halfway leaves no half file.
  std::error_code ec;
  // An error here is not examined; if the directory is unusable, opening the temporary file fails
  // and is reported below.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // The enclosing braces end the stream's life, closing the file before it is renamed.
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) {
      Log::Warning("TextFont: could not store the glyph atlas in " + temporary.string());
      return;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) Log::Warning("TextFont: could not store the glyph atlas in " + file.string() + ": " + ec.message());
}

}  // namespace Engine
