// A regular and a bold TrueType face baked into one signed-distance-field
// glyph atlas, so text stays crisp at any size and can carry an outline. The
// atlas is plain memory here; the UI pass uploads it. Covers printable ASCII
// and Latin-1 and a few symbols; other characters fall back to '?'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct GlyphInfo {
  // At the bake size, in pixels, y up from the baseline: the bitmap's box...
  float X0 = 0.0f, Y0 = 0.0f, X1 = 0.0f, Y1 = 0.0f;
  float Advance = 0.0f;
  // ... and where it is in the atlas (0..1, v up: the atlas's bottom row is v 0).
  float U0 = 0.0f, V0 = 0.0f, U1 = 0.0f, V1 = 0.0f;
  bool HasBitmap = false;
};

class TextFont {
 public:
  static constexpr float kBakeSize = 40.0f;  // pixels per em of the atlas
  static constexpr int kPadding = 6;         // pixels of distance field around each glyph

  // The faces the game ships with (DejaVu Sans).
  static std::filesystem::path DefaultRegularPath();
  static std::filesystem::path DefaultBoldPath();

  // Loads and bakes both faces; null, with the reason in `error`, when a file
  // is missing or not a font. A missing bold face falls back to the regular one.
  // With `cacheFile`, a bake stored there earlier from the same font files and
  // the same baking rules is read instead of baking again, and a new bake is
  // stored there; a missing, stale or damaged cache only costs the bake.
  static std::unique_ptr<TextFont> Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                                        std::string* error, const std::filesystem::path* cacheFile = nullptr);

  // True when the last Load of this font came from the cache.
  bool FromCache() const { return _fromCache; }

  const GlyphInfo& Glyph(uint32_t codepoint, bool bold) const;
  // Extra advance between two characters (kerning), at the bake size.
  float Kerning(uint32_t left, uint32_t right, bool bold) const;
  float Ascent() const { return _ascent; }    // above the baseline, bake pixels
  float Descent() const { return _descent; }  // below it, negative
  float LineHeight() const { return _lineHeight; }
  // Distance-field units per bake pixel: the shader turns outline widths with it.
  float DistancePerPixel() const;

  // A texel of the atlas that is fully opaque, for drawing solid shapes.
  const Vec2& SolidUv() const { return _solidUv; }

  int AtlasWidth() const { return _atlasWidth; }
  int AtlasHeight() const { return _atlasHeight; }
  // One byte a pixel (128 on the glyph's edge, more inside), the bottom row first.
  const std::vector<uint8_t>& Atlas() const { return _atlas; }

  ~TextFont();

 private:
  TextFont() = default;
  struct Face;
  bool Bake(std::string* error);
  // What a cached bake must match: the font files' bytes and the baking rules.
  uint64_t CacheKey() const;
  bool ReadCache(const std::filesystem::path& file, uint64_t key);
  void WriteCache(const std::filesystem::path& file, uint64_t key) const;

  std::unique_ptr<Face> _faces[2];
  std::unordered_map<uint32_t, GlyphInfo> _glyphs[2];
  GlyphInfo _missing;
  float _ascent = 0.0f;
  float _descent = 0.0f;
  float _lineHeight = 0.0f;
  Vec2 _solidTexel{0.0f};
  Vec2 _solidUv{0.0f};
  int _atlasWidth = 0;
  int _atlasHeight = 0;
  std::vector<uint8_t> _atlas;
  bool _fromCache = false;
};

// Decodes one UTF-8 character at `i`, moving `i` past it; bad bytes read as '?'.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace Engine
