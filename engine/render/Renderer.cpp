/*
 * Runs a frame from start to finish on one State object shared with the drawing code. The
 * constructor builds the shaders and GL objects; Render then resets the frame data, picks the
 * settings, sun and camera, and takes one of three paths: overlays only without a camera, a flat
 * fill when the shaders failed, or the full world. The paths meet again to resolve, present and
 * check for GL errors. ReadPixels and SaveScreenshot read the same target afterwards, so they show
 * the last frame rendered.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererState.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

// The global main camera when it belongs to this scene, else the scene's first.
Camera* FindCamera(const Scene& scene) {
  // The fallback accepts only cameras flagged IsMain, so a scene with live but unflagged cameras
  // can give null.
  Camera* main = Camera::Main();
  if (main != nullptr && &main->GetScene() == &scene) return main;
  for (Camera* c : scene.LiveComponents<Camera>()) {
    if (c->IsMain) return c;
  }
  return nullptr;
}

// The live component of type T with the highest Priority; the first in creation order of equals.
template <class T>
const T* Preferred(const Scene& scene) {
  const T* best = nullptr;
  for (const T* c : scene.LiveComponents<T>()) {
    // The strict comparison keeps the earlier of equals: priorities 0, 5, 5 pick the second
    // component.
    if (best == nullptr || c->Priority > best->Priority) best = c;
  }
  return best;
}

// Negative channels become 0 first, because pow of a negative base is undefined. Alpha is dropped;
// 0.5 comes out as about 0.22.
Vec3 ToLinear(const Color& c) { return glm::pow(glm::max(Vec3(c.r, c.g, c.b), Vec3(0.0f)), Vec3(2.2f)); }

}  // namespace

RendererOptions RendererOptions::From(const RenderQuality& quality) {
  RendererOptions o;
  o.Samples = quality.MsaaSamples;
  o.ShadowMapSize = quality.ShadowMapSize;
  o.ShadowDistance = quality.ShadowDistance;
  o.ShadowMinCasterTexels = quality.ShadowMinCasterTexels;
  o.ShadowFilterTaps = quality.ShadowFilterTaps;
  return o;
}

bool Renderer::State::BuildShaders() {
  Dialect = CurrentGlslDialect();
  std::string error;
  // The define goes in front of the source and Build puts the #version line in front of both,
  // since GLSL wants the version first. The clamp turns 0 into 1 and 9 into 4.
  const std::string lit =
      "#define SHADOW_TAPS " + std::to_string(std::clamp(Options.ShadowFilterTaps, 1, 4)) + "\n" + Shaders::LitFragment;
  // The chain stops at the first program that fails, so the error names that one.
  const bool ok = Lit.Build("lit", Shaders::LitVertex, lit, Dialect, &error) &&
                  Shadow.Build("shadow", Shaders::ShadowVertex, Shaders::ShadowFragment, Dialect, &error) &&
                  Sky.Build("sky", Shaders::SkyVertex, Shaders::SkyFragment, Dialect, &error);
  if (!ok) Log::Error("Renderer: a built-in shader does not build: " + error);
  return ok;
}

Renderer::Renderer(RendererOptions options) : _state(std::make_unique<State>(options)) {
  State& s = *_state;
  s.Ready = s.BuildShaders();
  glGenBuffers(1, &s.InstanceBuffer);
  glGenVertexArrays(1, &s.EmptyVertexArray);
  if (options.ShadowMapSize > 0) s.Shadows = std::make_unique<ShadowMap>(options.ShadowMapSize);
  // glGetString can return null, and building a std::string from null is undefined.
  const auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value != nullptr ? value : "?");
  };
  Log::Info("Renderer: " + text(GL_VERSION) + " on " + text(GL_RENDERER));
  s.CheckErrors();
}

Renderer::~Renderer() {
  // Only the raw handles are freed by hand. The shader programs delete theirs when _state is
  // destroyed after this body, so the context must still be current then.
  State& s = *_state;
  glDeleteBuffers(1, &s.InstanceBuffer);
  glDeleteVertexArrays(1, &s.EmptyVertexArray);
}

bool Renderer::IsReady() const { return _state->Ready; }
GlslDialect Renderer::Dialect() const { return _state->Dialect; }
int Renderer::DrawCallsLastFrame() const { return _state->Stats.DrawCalls; }
const RenderStats& Renderer::StatsLastFrame() const { return _state->Stats; }
MeshLibrary& Renderer::Meshes() { return _state->Meshes; }
TextureLibrary& Renderer::Textures() { return _state->Textures; }
void Renderer::AddPass(std::unique_ptr<IRenderPass> pass) { _state->Passes.push_back(std::move(pass)); }

void Renderer::State::ResetPassState() {
  // Sets the baseline a pass may count on. The program, the textures and the blend function are
  // not part of it, so a pass that needs those sets them itself.
  glBindFramebuffer(GL_FRAMEBUFFER, Target.DrawFramebuffer());
  glViewport(0, 0, Target.Width(), Target.Height());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our view is left-handed, which shows outward faces clockwise.
  glFrontFace(GL_CW);
}

void Renderer::State::RunPasses(RenderStage stage) {
  for (const auto& pass : Passes) {
    if (pass->Stage() != stage) continue;
    // Reset before each pass, so that state changed by one does not leak into the next.
    ResetPassState();
    pass->Draw(Frame);
  }
}

void Renderer::State::CheckErrors() {
  // GL may hold several error flags and hands back one per call, so the loop drains them. Each
  // code is logged once in the renderer's life; otherwise an error repeated every frame would
  // flood the log.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (ReportedErrors.insert(e).second) Log::Error("Renderer: GL error " + std::to_string(e));
  }
}

void Renderer::Render(Scene& scene, int width, int height) {
  State& s = *_state;
  s.Stats = {};
  s.Frame = {};
  RenderFrame& f = s.Frame;
  f.Scene = &scene;
  // A size of 0 x 0 still gives a 1 x 1 frame.
  f.Width = std::max(width, 1);
  f.Height = std::max(height, 1);
  f.Meshes = &s.Meshes;
  f.Textures = &s.Textures;

  // Static because Environment keeps a pointer to it after this call returns.
  static const RenderSettings defaults;
  const RenderSettings* found = Preferred<RenderSettings>(scene);
  s.Environment = found != nullptr ? found : &defaults;
  const RenderSettings& env = *s.Environment;
  s.Sun = Preferred<Light>(scene);
  Camera* camera = FindCamera(scene);

  f.Fog = env.Fog;
  f.FogColor = env.FogColor;
  f.FogStart = env.FogStart;
  f.FogEnd = env.FogEnd;
  if (s.Sun != nullptr) {
    f.LightDirection = s.Sun->Direction();
    // A negative intensity counts as none. Without a sun, the direction and colour keep the
    // defaults of RenderFrame.
    f.LightColor = ToLinear(s.Sun->Color) * std::max(s.Sun->Intensity, 0.0f);
  }

  if (camera == nullptr) {
    if (!s.WarnedNoCamera) Log::Warning("Renderer: the scene has no enabled main camera; only overlays are drawn");
    s.WarnedNoCamera = true;
    s.Target.BeginDrawing(f.Width, f.Height);
    // glClear leaves depth untouched while depth writes are masked off, and earlier drawing may
    // have left them off.
    glDepthMask(GL_TRUE);
    glClearColor(env.SkyHorizonColor.r, env.SkyHorizonColor.g, env.SkyHorizonColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.RunPasses(RenderStage::Overlay);
  } else {
    camera->SetPixelSize(f.Width, f.Height);
    f.Camera = camera;
    const Transform& t = camera->GetTransform();
    f.View = camera->ViewMatrix();
    f.Projection = camera->ProjectionMatrix();
    // Vectors are multiplied on the right, so the view applies first and the projection second.
    f.ViewProjection = f.Projection * f.View;
    f.CameraPosition = t.Position();
    const Quat rotation = Math::Normalize(t.Rotation());
    f.CameraRight = rotation * Math::Right;
    f.CameraUp = rotation * Math::Up;
    f.CameraForward = rotation * Math::Forward;
    if (s.Ready) {
      s.DrawWorld();
    } else {
      s.Target.BeginDrawing(f.Width, f.Height);
      // Magenta makes a failed shader build plain to see; no passes run on this path.
      glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }

  s.Target.Resolve();
  s.Target.Present();
  // Copied last, because draws are counted into Frame as they are made.
  s.Stats.DrawCalls = f.DrawCalls;
  s.CheckErrors();
}

Image Renderer::ReadPixels() const {
  const State& s = *_state;
  Image image;
  if (s.Target.Width() == 0) return image;
  image.Width = s.Target.Width();
  image.Height = s.Target.Height();
  // The cast comes first so the product is worked out in size_t rather than int; 1920 x 1080 needs
  // 8,294,400 bytes.
  image.Rgba.resize(static_cast<size_t>(image.Width) * image.Height * 4);
  s.Target.BindForReading();
  // Rows must be tightly packed to fit the buffer: with an alignment of 8, a row of 3 pixels (12
  // bytes) would be padded to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) const {
  std::string error;
  if (!SavePng(ReadPixels(), path, &error)) {
    Log::Error("Renderer: screenshot not saved: " + error);
    return false;
  }
  Log::Info("Renderer: screenshot saved to " + path.string());
  return true;
}

}  // namespace Engine
