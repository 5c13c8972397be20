// GL textures made from image files in content (PNG, JPEG and the other formats
// stb_image reads), once per path, with mipmaps. An empty path, or one that does
// not load (logged once), gives a 1x1 white texture, so an untextured material
// needs no special case in the shaders.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Engine {

class TextureLibrary {
 public:
  // Where a content path lives on disk; the program's content folder by default.
  using Locator = std::function<std::optional<std::filesystem::path>(const std::string& path)>;

  TextureLibrary();
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  void SetLocator(Locator locator) { _locator = std::move(locator); }

  unsigned Get(const std::string& path);
  unsigned White();
  // Makes (or replaces) a texture from RGBA8 pixels, rows bottom-up: for fonts,
  // sprites and tests.
  unsigned FromPixels(const std::string& name, int width, int height, const unsigned char* rgba);

 private:
  unsigned Upload(int width, int height, const unsigned char* rgba, bool mipmaps);

  Locator _locator;
  std::map<std::string, unsigned, std::less<>> _textures;
  unsigned _white = 0;
};

}  // namespace Engine
