/*
 * Turns content paths and raw pixels into GL texture ids, kept in one map that Get and FromPixels
 * share, so pixels registered under a name are what a later Get of that name returns. The 1x1
 * white texture is made on first need and can stand in the map under many failed paths, so code
 * that deletes map entries leaves it out. Making, replacing and destroying textures need a current
 * GL context.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"

namespace Engine {

TextureLibrary::TextureLibrary() {
  _locator = [](const std::string& path) { return ProgramContent()->Locate(path); };
}

TextureLibrary::~TextureLibrary() {
  for (auto& [path, id] : _textures) {
    if (id != _white) glDeleteTextures(1, &id);
  }
  if (_white != 0) glDeleteTextures(1, &_white);
}

unsigned TextureLibrary::Upload(int width, int height, const unsigned char* rgba, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minification filter reads mipmaps, so a texture without them would count as
    // incomplete unless this is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

unsigned TextureLibrary::White() {
  if (_white == 0) {
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = Upload(1, 1, white, false);
  }
  return _white;
}

unsigned TextureLibrary::FromPixels(const std::string& name, int width, int height, const unsigned char* rgba) {
  // The old id dies here, so a caller that kept it must take the new one.
  if (auto it = _textures.find(name); it != _textures.end() && it->second != _white) glDeleteTextures(1, &it->second);
  const unsigned id = Upload(width, height, rgba, true);
  _textures[name] = id;
  return id;
}

unsigned TextureLibrary::Get(const std::string& path) {
  if (path.empty()) return White();
  if (auto it = _textures.find(path); it != _textures.end()) return it->second;
  unsigned id = White();
  std::string why = "not found";
  const std::optional<std::filesystem::path> file = _locator ? _locator(path) : std::nullopt;
  if (file) {
    // Images load bottom row first, which is GL's first row.
    const Image image = LoadPng(*file, &why);
    if (!image.IsEmpty()) id = Upload(image.Width, image.Height, image.Rgba.data(), true);
  }
  if (id == White()) Log::Error("Renderer: texture '" + path + "' could not be loaded (" + why + ")");
  // A failed path is stored too, so its file is not sought again unless FromPixels replaces the
  // entry.
  _textures.emplace(path, id);
  return id;
}

}  // namespace Engine
