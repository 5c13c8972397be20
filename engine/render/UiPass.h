// Draws every active canvas over the frame at the Overlay stage, in canvas
// sort order and hierarchy order: images (solid or sprite, rounded corners,
// soft shadows, partial and radial fills) and rich-text labels from a
// distance-field glyph atlas, faded by their canvas groups. Runs the UI layout
// for the frame's size first. Consecutive widgets that share a texture (all
// panels and text do) go out in one draw call.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderPass.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiMesh.h"

namespace Engine {

class TextFont;

namespace Ui {
class Canvas;
}

class UiPass final : public IRenderPass {
 public:
  UiPass();
  ~UiPass() override;  // needs the context current, like the Renderer
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  RenderStage Stage() const override { return RenderStage::Overlay; }
  void Draw(RenderFrame& frame) override;

  // Other faces than the default ones; takes effect at the next frame.
  void SetFontPaths(std::filesystem::path regular, std::filesystem::path bold);
  // Where the baked glyph atlas is kept between runs (see TextFont::Load); none by default.
  void SetGlyphCache(std::filesystem::path file) { _glyphCache = std::move(file); }

  int LastDrawCalls() const { return _lastDrawCalls; }
  const UiMesh& LastMesh() const { return _mesh; }

 private:
  bool EnsureGl();
  bool EnsureFont();
  void BuildCanvas(Ui::Canvas& canvas, RenderFrame& frame);

  ShaderProgram _program;
  unsigned _vao = 0;
  unsigned _buffer = 0;
  size_t _capacity = 0;
  unsigned _atlas = 0;
  bool _failed = false;
  bool _fontFailed = false;
  std::filesystem::path _regular;
  std::filesystem::path _bold;
  std::filesystem::path _glyphCache;
  std::unique_ptr<TextFont> _font;
  UiMesh _mesh;
  int _lastDrawCalls = 0;
};

}  // namespace Engine
