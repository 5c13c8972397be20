/*
 * Turns two font files into glyph tables and a single-channel distance-field atlas, and answers
 * glyph and kerning queries from them. Load reads the faces first, then either takes the tables
 * and atlas from the cache or calls Bake, which packs the glyphs top row first, flips the image
 * and only then works out texture coordinates. The faces stay loaded after a cache hit as well,
 * because Kerning reads them directly. NextCodepoint stands apart and decodes UTF-8 for callers
 * that walk a string.
 */
#include "engine/render/TextFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// stb_truetype's code lives in this file; the rules header includes it once.
#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/render/TextFontRules.h"

namespace Engine {

namespace {

using Detail::Charset;
using Detail::kAtlasWidth;
using Detail::kDistanceScale;
using Detail::kOnEdge;

// An empty file counts as a failure, so the font parser is not handed a zero-length buffer.
bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

TextFont::~TextFont() = default;

std::filesystem::path TextFont::DefaultRegularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::filesystem::path TextFont::DefaultBoldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

float TextFont::DistancePerPixel() const { return kDistanceScale / 255.0f; }

std::unique_ptr<TextFont> TextFont::Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                                         std::string* error, const std::filesystem::path* cacheFile) {
  std::unique_ptr<TextFont> font(new TextFont());
  const std::filesystem::path paths[2] = {regular, bold};
  for (int i = 0; i < 2; ++i) {
    auto face = std::make_unique<Face>();
    // The stb font info keeps a pointer into Data, so Data must stay unchanged for as long as the
    // face is used.
    if (!ReadFile(paths[i], face->Data) || stbtt_InitFont(&face->Info, face->Data.data(), 0) == 0) {
      if (i == 1 && font->_faces[0]) continue;  // no bold face: bold text uses the regular one
      if (error != nullptr) *error = "cannot read the font " + paths[i].string();
      return nullptr;
    }
    face->Scale = stbtt_ScaleForMappingEmToPixels(&face->Info, kBakeSize);
    font->_faces[i] = std::move(face);
  }
  // The key hashes the loaded font bytes, so it can only be computed once the faces are in place.
  const uint64_t key = cacheFile != nullptr ? font->CacheKey() : 0;
  if (cacheFile != nullptr && font->ReadCache(*cacheFile, key)) {
    font->_fromCache = true;
    return font;
  }
  if (!font->Bake(error)) return nullptr;
  if (cacheFile != nullptr) font->WriteCache(*cacheFile, key);
  return font;
}

bool TextFont::Bake(std::string* error) {
  Face& main = *_faces[0];
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&main.Info, &ascent, &descent, &gap);
  _ascent = static_cast<float>(ascent) * main.Scale;
  _descent = static_cast<float>(descent) * main.Scale;
  // Descent is negative in font units, so subtracting it adds the depth below the baseline.
  _lineHeight = static_cast<float>(ascent - descent + gap) * main.Scale;

  // Shelf packing into a fixed width; the height grows as needed.
  std::vector<uint8_t> atlas;  // top row first while packing
  int penX = 1, penY = 1, shelf = 0;
  // A solid block first: shapes sample it, so text and panels share one texture and one draw call.
  {
    int x = 0, y = 0;
    const int side = 4;
    auto& a = atlas;
    a.resize(static_cast<size_t>(kAtlasWidth) * 8, 0);
    x = penX;
    y = penY;
    for (int r = 0; r < side; ++r) std::fill_n(a.begin() + (y + r) * kAtlasWidth + x, side, uint8_t{255});
    penX += side + 1;
    shelf = side;
    // The centre of the 4x4 block, (3, 3) when it starts at (1, 1). Linear filtering there blends
    // only texels of value 255.
    _solidTexel = Vec2(static_cast<float>(x) + side * 0.5f, static_cast<float>(y) + side * 0.5f);
  }
  // Reserves a w by h box with one free texel after it, so that neighbours do not bleed into each
  // other under filtering. A box that would cross the right edge starts a new shelf: at penX 1000
  // a width of 30 needs 1031 of 1024 texels, so it goes to x = 1 below the tallest box of the old
  // shelf.
  auto place = [&](int w, int h, int& x, int& y) {
    if (penX + w + 1 > kAtlasWidth) {
      penX = 1;
      penY += shelf + 1;
      shelf = 0;
    }
    x = penX;
    y = penY;
    penX += w + 1;
    shelf = std::max(shelf, h);
    const size_t needed = static_cast<size_t>(penY + shelf + 1) * kAtlasWidth;
    if (atlas.size() < needed) atlas.resize(needed, 0);
  };

  // Texture coordinates depend on the final atlas height, so each box waits here until packing is
  // done. The Info pointers survive later insertions because unordered_map does not move its
  // elements when it rehashes.
  struct Pending {
    GlyphInfo* Info;
    int X, Y, W, H;
  };
  std::vector<Pending> pending;
  for (int f = 0; f < 2; ++f) {
    if (!_faces[f]) break;  // no bold face: copied from the regular one below
    Face& face = *_faces[f];
    for (uint32_t c : Charset()) {
      const int index = stbtt_FindGlyphIndex(&face.Info, static_cast<int>(c));
      // Index 0 means the face lacks the character. Leaving it out of the table makes Glyph return
      // the fallback instead; a space is kept regardless, for its advance.
      if (index == 0 && c != ' ') continue;
      GlyphInfo g;
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&face.Info, index, &advance, &bearing);
      g.Advance = static_cast<float>(advance) * face.Scale;
      int w = 0, h = 0, xoff = 0, yoff = 0;
      unsigned char* sdf =
          stbtt_GetGlyphSDF(&face.Info, face.Scale, index, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
      if (sdf != nullptr && w > 0 && h > 0) {
        int x = 0, y = 0;
        place(w, h, x, y);
        for (int row = 0; row < h; ++row) {
          std::copy_n(sdf + static_cast<size_t>(row) * w, w,
                      atlas.begin() + static_cast<long>((y + row) * kAtlasWidth + x));
        }
        g.HasBitmap = true;
        g.X0 = static_cast<float>(xoff);
        g.X1 = static_cast<float>(xoff + w);
        // stb measures yoff downwards from the baseline to the bitmap's top, so the sign flips:
        // yoff -30 with h 40 gives Y1 = 30 and Y0 = -10.
        g.Y1 = static_cast<float>(-yoff);
        g.Y0 = static_cast<float>(-yoff - h);
        pending.push_back({nullptr, x, y, w, h});
      }
      if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
      auto [it, added] = _glyphs[f].emplace(c, g);
      if (g.HasBitmap) pending.back().Info = &it->second;
    }
  }
  if (atlas.empty()) {
    if (error != nullptr) *error = "the font has no glyphs";
    return false;
  }
  // The height doubles from 64 until every packed row fits, so 300 rows give 512.
  int height = 64;
  while (height < static_cast<int>(atlas.size() / kAtlasWidth)) height *= 2;
  atlas.resize(static_cast<size_t>(height) * kAtlasWidth, 0);
  _atlasWidth = kAtlasWidth;
  _atlasHeight = height;
  // Flip to bottom row first, as GL textures are.
  _atlas.resize(atlas.size());
  for (int row = 0; row < height; ++row) {
    std::copy_n(atlas.begin() + static_cast<long>(row) * kAtlasWidth, kAtlasWidth,
                _atlas.begin() + static_cast<long>(height - 1 - row) * kAtlasWidth);
  }
  for (const Pending& p : pending) {
    p.Info->U0 = static_cast<float>(p.X) / kAtlasWidth;
    p.Info->U1 = static_cast<float>(p.X + p.W) / kAtlasWidth;
    // Rows were packed from the top but v runs upwards. In a 512-row atlas, a box at Y = 10 with H
    // = 40 gets V1 = 502/512 and V0 = 462/512.
    p.Info->V1 = static_cast<float>(height - p.Y) / height;
    p.Info->V0 = static_cast<float>(height - p.Y - p.H) / height;
  }
  // This copy must follow the loop above, or the bold entries would keep zero texture coordinates.
  if (!_faces[1]) _glyphs[1] = _glyphs[0];
  _solidUv =
      Vec2(_solidTexel.x / kAtlasWidth, (static_cast<float>(height) - _solidTexel.y) / static_cast<float>(height));
  auto question = _glyphs[0].find('?');
  if (question != _glyphs[0].end()) _missing = question->second;
  return true;
}

const GlyphInfo& TextFont::Glyph(uint32_t codepoint, bool bold) const {
  const auto& table = _glyphs[bold ? 1 : 0];
  auto it = table.find(codepoint);
  return it != table.end() ? it->second : _missing;
}

float TextFont::Kerning(uint32_t left, uint32_t right, bool bold) const {
  // Falls back to the regular face, and to its scale, when no bold one was loaded.
  const Face* face = _faces[bold && _faces[1] ? 1 : 0].get();
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face->Info, static_cast<int>(left), static_cast<int>(right))) *
         face->Scale;
}

// Needs i < text.size(). Every path moves i forward by at least one byte, so a loop over a string
// ends even on malformed input.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return '?';
  }
  // A sequence cut off by the end of the text consumes all that is left and yields a single '?'.
  if (i + extra >= text.size()) {
    i = text.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Stops on the offending byte rather than after it, so that byte is decoded next: C3 41
      // reads as '?' and then 'A'.
      i += k;
      return '?';
    }
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace Engine
