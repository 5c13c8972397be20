/*
 * Draws the UI in four steps: lay out the canvases, gather their triangles into one mesh, upload
 * it whole, then issue one draw call per batch. The shader, vertex array and font atlas are made
 * at the first frame that has a canvas, and a failure is remembered so that it is not retried and
 * logged each frame. The font and the atlas texture belong together, because the uvs in the mesh
 * come from the font and are looked up in the texture. Drawing relies on submission order, not on
 * depth.
 */
#include "engine/render/UiPass.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/TextFont.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace Engine {
namespace {

// Positions are pixels from the bottom left corner, and the last line maps them to -1..1: on a
// screen 1920 wide, x = 480 becomes -0.5. The locations must match the order of the attribute
// table in EnsureGl.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aStyle;
layout(location = 5) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vTint;
out vec4 vShape;
out vec4 vStyle;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vTint = aTint;
  vShape = aShape;
  vStyle = aStyle;
  vOutline = aOutline;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes: coverage from the distance to a rounded box. Glyphs: coverage from
// the atlas's distance field, with an optional outline further out.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vTint;
in vec4 vShape;
in vec4 vStyle;
in vec4 vOutline;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (vStyle.z < 0.5) {
    float r = vStyle.x;
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    float coverage = 1.0 - smoothstep(-vStyle.y, vStyle.y, d);
    vec4 c = vTint * texel;
    fragColor = vec4(c.rgb, c.a * coverage);
  } else {
    float dist = texel.a;
    float w = max(fwidth(dist) * 0.75, 1e-3);
    float fill = smoothstep(0.5 - w, 0.5 + w, dist);
    if (vStyle.w > 0.0) {
      float edge = 0.5 - vStyle.w;
      float ring = smoothstep(edge - w, edge + w, dist);
      vec3 rgb = mix(vOutline.rgb, vTint.rgb, fill);
      float a = mix(vOutline.a * ring, vTint.a, fill);
      fragColor = vec4(rgb, a);
    } else {
      fragColor = vec4(vTint.rgb, vTint.a * fill);
    }
  }
  if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace

UiPass::UiPass() : _regular(TextFont::DefaultRegularPath()), _bold(TextFont::DefaultBoldPath()) {}

// Defined here because deleting the font needs the complete TextFont type, which the header only
// declares.
UiPass::~UiPass() {
  if (_atlas != 0) glDeleteTextures(1, &_atlas);
  if (_buffer != 0) glDeleteBuffers(1, &_buffer);
  if (_vao != 0) glDeleteVertexArrays(1, &_vao);
}

// Needs a current context once an atlas exists. Dropping the font makes EnsureFont load again, and
// clearing the failure flag lets new paths succeed after bad ones.
void UiPass::SetFontPaths(std::filesystem::path regular, std::filesystem::path bold) {
  _regular = std::move(regular);
  _bold = std::move(bold);
  _font.reset();
  _fontFailed = false;
  if (_atlas != 0) glDeleteTextures(1, &_atlas);
  _atlas = 0;
}

// A non-zero vertex array marks the setup as done. A shader that fails to build stays failed for
// the life of the pass.
bool UiPass::EnsureGl() {
  if (_vao != 0) return true;
  if (_failed) return false;
  std::string error;
  if (!_program.Build("ui", kVertex, kFragment, CurrentGlslDialect(), &error)) {
    Log::Error("UiPass: the UI shader does not build: " + error);
    _failed = true;
    return false;
  }
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_buffer);
  // The buffer has to be bound before the attribute pointers are set, since each pointer records
  // the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  const GLsizei stride = sizeof(UiVertex);
  const struct {
    int Size;
    size_t Offset;
  } attributes[] = {{2, offsetof(UiVertex, Position)}, {2, offsetof(UiVertex, Uv)},
                    {4, offsetof(UiVertex, Tint)},     {4, offsetof(UiVertex, Shape)},
                    {4, offsetof(UiVertex, Style)},    {4, offsetof(UiVertex, Outline)}};
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].Size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(attributes[i].Offset));
  }
  glBindVertexArray(0);
  return true;
}

// Must succeed before BuildCanvas runs, which uses the font without checking it.
bool UiPass::EnsureFont() {
  if (_font) return true;
  if (_fontFailed) return false;
  std::string error;
  _font = TextFont::Load(_regular, _bold, &error, _glyphCache.empty() ? nullptr : &_glyphCache);
  if (!_font) {
    Log::Error("UiPass: no text can be drawn: " + error);
    _fontFailed = true;
    return false;
  }
  // Uploaded as white with the distance field in alpha, so one shader reads
  // glyphs and solid texels alike. Spelt out in RGBA rather than swizzled from
  // one channel: WebGL 2 has no texture swizzle.
  const std::vector<uint8_t>& field = _font->Atlas();
  std::vector<uint8_t> texels(field.size() * 4, 255);
  // A field value of 128 becomes the texel 255, 255, 255, 128.
  for (size_t i = 0; i < field.size(); ++i) texels[i * 4 + 3] = field[i];
  glGenTextures(1, &_atlas);
  glBindTexture(GL_TEXTURE_2D, _atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _font->AtlasWidth(), _font->AtlasHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  // The atlas has no mipmaps, so the minification filter must not ask for them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void UiPass::Draw(RenderFrame& frame) {
  // Reset before the early returns, so a frame without UI reports no draw calls and an empty mesh.
  _lastDrawCalls = 0;
  _mesh.Clear();
  if (frame.Scene == nullptr || frame.Width <= 0 || frame.Height <= 0) return;
  const Vec2 screen(static_cast<float>(frame.Width), static_cast<float>(frame.Height));
  // Layout comes first because the mesh is built from the rectangles it works out.
  Ui::UpdateLayout(*frame.Scene, screen);
  const std::vector<Ui::Canvas*> canvases = Ui::CanvasesInDrawOrder(*frame.Scene);
  if (canvases.empty() || !EnsureGl() || !EnsureFont()) return;
  for (Ui::Canvas* canvas : canvases) BuildCanvas(*canvas, frame);
  if (_mesh.Vertices().empty()) return;

  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  const size_t count = _mesh.Vertices().size();
  // The buffer only grows, at least doubling: with room for 1000 vertices, 1200 make it 2000 and
  // 5000 make it 5000. Reallocating drops the old contents, which does no harm as the whole mesh
  // is written next.
  if (count > _capacity) {
    _capacity = std::max(count, _capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(UiVertex)), _mesh.Vertices().data());

  _program.Use();
  _program.Set("uScreen", screen);
  _program.Set("uTexture", 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Clockwise radial fills wind their triangles the other way round, so culling would drop them.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one, so the target's alpha builds up as coverage. A half
  // transparent panel over an opaque pixel leaves alpha at 1, where the colour factors would give
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch& batch : _mesh.Batches()) {
    if (batch.Count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, batch.Texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.First), static_cast<GLsizei>(batch.Count));
    frame.CountDrawCall();
    ++_lastDrawCalls;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  // These are fixed values, not the state found on entry; a pass that runs later starts from them.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace Engine
