#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// The one stb_image of the program: textures and tests read images through LoadPng.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Assert.h"

namespace Engine {

Color Image::At(int x, int y) const {
  RM_ASSERT(x >= 0 && y >= 0 && x < Width && y < Height, "a pixel outside the image");
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
  return {Rgba[i] / 255.0f, Rgba[i + 1] / 255.0f, Rgba[i + 2] / 255.0f, Rgba[i + 3] / 255.0f};
}

bool SavePng(const Image& image, const std::filesystem::path& path, std::string* error) {
  if (image.IsEmpty() || image.Rgba.size() != static_cast<size_t>(image.Width) * image.Height * 4) {
    if (error != nullptr) *error = "there is no picture to write";
    return false;
  }
  // Our rows are bottom-up; this copy of the writer is private to this file, so
  // flipping its global switch touches no one else.
  stbi_flip_vertically_on_write(1);
  if (stbi_write_png(path.string().c_str(), image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4) == 0) {
    if (error != nullptr) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

Image LoadPng(const std::filesystem::path& path, std::string* error) {
  Image image;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Bottom row first, as frames are read back from GL.
  stbi_set_flip_vertically_on_load(1);
  stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    if (error != nullptr) *error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable";
    return image;
  }
  image.Width = width;
  image.Height = height;
  image.Rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace Engine
