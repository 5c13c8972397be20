// The rules the glyph atlas is baked by, shared by the bake and its cache:
// changing any of them makes every cached atlas stale.
#pragma once

#include <cstdint>
#include <vector>

#ifndef STBTT_STATIC
#define STBTT_STATIC
#endif
#include <stb/stb_truetype.h>

#include "engine/render/TextFont.h"

namespace Engine {

struct TextFont::Face {
  std::vector<unsigned char> Data;
  stbtt_fontinfo Info{};
  float Scale = 1.0f;
};

}  // namespace Engine

namespace Engine::Detail {

constexpr int kAtlasWidth = 1024;
constexpr int kOnEdge = 128;
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / TextFont::kPadding;

inline std::vector<uint32_t> Charset() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
  for (uint32_t c : {0x2022u, 0x2026u, 0x20ACu, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2605u, 0x2190u,
                     0x2192u, 0x2191u, 0x2193u}) {
    out.push_back(c);
  }
  return out;
}

// Bumped whenever the bake or the cache file changes in a way the rules above do not show.
constexpr uint32_t kAtlasCacheVersion = 1;

}  // namespace Engine::Detail
