// The parts of a frame that draw the world: gathering the mesh renderers into
// the queue, the shadow map, the sky, and the instanced batches.
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererState.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

// How far beyond the shadowed view, towards the sun, casters still count.
constexpr float kCasterReach = 80.0f;

// The same curve as ToLinear in Renderer.cpp and in the lit shader. Change them together, or
// colours converted here stop matching those converted there.
Vec3 ToLinear(const Color& c) { return glm::pow(glm::max(Vec3(c.r, c.g, c.b), Vec3(0.0f)), Vec3(2.2f)); }

// The first three columns are the transformed axes, so their lengths are the scales: (1, 3, 2)
// gives 3. Taking the largest lets a bounding sphere still cover an unevenly scaled mesh.
float MaxAxisScale(const Mat4& m) {
  return std::sqrt(
      std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The corners of the camera's view between two distances along its forward axis.
std::array<Vec3, 8> ViewCorners(const Camera& camera, float nearDistance, float farDistance) {
  const Transform& t = camera.GetTransform();
  const Quat rotation = Math::Normalize(t.Rotation());
  const Vec3 position = t.Position();
  // The clamp keeps the tangent positive and finite; Collect clamps the same way for its shadowed
  // view. With 90 degrees, aspect 2 and distance 10, the corners lie 10 up or down and 20 to
  // either side.
  const float tanY = std::tan(Math::Clamp(camera.FieldOfView, 1.0f, 179.0f) * Math::Deg2Rad * 0.5f);
  const float tanX = tanY * camera.Aspect();
  std::array<Vec3, 8> corners;
  int i = 0;
  for (float d : {nearDistance, farDistance}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sx : {-1.0f, 1.0f}) corners[i++] = position + rotation * Vec3(sx * tanX * d, sy * tanY * d, d);
    }
  }
  return corners;
}

}  // namespace

void Renderer::State::Collect() {
  const Camera& camera = *Frame.Camera;
  const RenderSettings& env = *Environment;
  // Besides a map and a sun that casts, the shadow distance must reach past the near plane, or
  // there would be no stretch of view to fit the map to.
  ShadowsOn = Shadows != nullptr && Sun != nullptr && Sun->Shadows && Sun->ShadowStrength > 0.0f &&
              Sun->Intensity > 0.0f && std::min(env.ShadowDistance, Options.ShadowDistance) > camera.NearClipPlane;
  const float nearPlane = std::max(camera.NearClipPlane, 0.01f);
  if (ShadowsOn) {
    // The nearest of the three limits wins: 45 from the scene, a cap of 1e9 and a far plane of 200
    // give 45.
    ShadowFar = std::min({env.ShadowDistance, Options.ShadowDistance, camera.FarClipPlane});
    Fit = FitShadow(Frame.LightDirection, ViewCorners(camera, nearPlane, ShadowFar), Shadows->Size(), kCasterReach);
  }
  const Frustum view(Frame.ViewProjection);
  // With shadows off, Fit and ShadowFar keep their earlier values. Nothing is decided by them
  // then: CastsShadow tests ShadowsOn first, and DrawWorld sends a shadow strength of 0.
  const Frustum lightBox(Fit.ViewProjection);
  // A caster counts when its shadow, thrown along the light, can land in the
  // shadowed part of the view, and when it is big enough to show in the map.
  const Mat4 shadowedView = glm::perspectiveLH_NO(Math::Clamp(camera.FieldOfView, 1.0f, 179.0f) * Math::Deg2Rad,
                                                  camera.Aspect(), nearPlane, std::max(ShadowFar, nearPlane * 1.001f));
  // The far plane above is held just past the near one because ShadowFar is still 0 until shadows
  // have been on once, and equal planes would divide by zero.
  const Frustum shadowed(shadowedView * Frame.View);
  const Vec3 shadowReach = Frame.LightDirection * kCasterReach;
  // Compared with a caster's diameter below: 2 texels of 0.05 units drop anything under 0.1
  // across, while 0 keeps every size.
  const float smallestCaster = Options.ShadowMinCasterTexels * Fit.TexelWorldSize;

  Queue.Clear();
  for (MeshRenderer* r : Frame.Scene->LiveComponents<MeshRenderer>()) {
    const GpuMesh* mesh = Meshes.Get(r->Mesh);
    // Items without a mesh, like fully transparent ones below, are skipped before the culling test
    // and so do not count as culled.
    if (mesh == nullptr) continue;
    const MaterialValues look = r->CurrentMaterial();
    if (look.Color.a <= 0.0f) continue;
    const Mat4& model = r->GetTransform().LocalToWorld();
    const Vec3 center = Vec3(model * Vec4(mesh->BoundsCenter(), 1.0f));
    const float radius = mesh->BoundsRadius() * MaxAxisScale(model);

    DrawItem item;
    item.Mesh = mesh;
    item.Transparent = look.IsTransparent();
    item.InView = view.IntersectsSphere(center, radius);
    // See-through items cast nothing. An item outside the view can still cast into it, which is
    // why this is worked out apart from InView.
    item.CastsShadow = ShadowsOn && r->CastShadows && !item.Transparent && radius * 2.0f >= smallestCaster &&
                       lightBox.IntersectsSphere(center, radius) &&
                       shadowed.IntersectsSweptSphere(center, radius, shadowReach);
    if (!item.InView && !item.CastsShadow) {
      ++Stats.Culled;
      continue;
    }
    // Looked up only after culling, so dropped items never ask for their texture.
    item.Texture = Textures.Get(look.Texture);
    item.Smoothness = Math::Clamp01(look.Smoothness);
    item.ReceiveShadows = r->ReceiveShadows;
    item.CameraDistance = Math::Distance(center, Frame.CameraPosition);
    item.Instance.Model = model;
    item.Instance.Color = look.Color.ToVec4();
    if (item.InView) ++Stats.Objects;
    if (item.CastsShadow) ++Stats.ShadowCasters;
    Queue.Add(item);
  }
  // Must follow the last Add: the upload and the draws read the lists that Build makes, not the
  // items.
  Queue.Build();
}

void Renderer::State::UploadInstances() {
  const std::vector<InstanceData>& instances = Queue.Instances();
  glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
  // One buffer serves the shadow, opaque and see-through batches, each finding its part by
  // FirstInstance. Replacing the whole store each frame lets the driver keep the old one for draws
  // still under way.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::State::DrawShadows() {
  // The state is set by hand here because ResetPassState would bind the frame's target instead of
  // the shadow map.
  Shadows->BeginDrawing();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both sides, so open shapes (planes) still cast; the offset keeps lit
  // surfaces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  Shadow.Use();
  Shadow.Set("uLightViewProjection", Fit.ViewProjection);
  for (const DrawBatch& b : Queue.Shadow()) {
    // The buffer offset is in bytes, hence the index times the struct size.
    b.Mesh->DrawInstanced(InstanceBuffer, b.FirstInstance * sizeof(InstanceData), b.Count);
    Frame.CountDrawCall();
    ++Stats.ShadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Drawn after the opaque world, on the far plane: only the pixels nothing covers
// (depth still cleared to 1) run the sky's shader, not the whole screen.
void Renderer::State::DrawSky() {
  const RenderSettings& env = *Environment;
  glEnable(GL_DEPTH_TEST);
  // The sky's depth is exactly the cleared value of 1, so a plain less-than test would reject it
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  Sky.Use();
  Sky.Set("uInverseViewProjection", glm::inverse(Frame.ViewProjection));
  Sky.Set("uSkyTop", Vec3(env.SkyTopColor.r, env.SkyTopColor.g, env.SkyTopColor.b));
  Sky.Set("uSkyHorizon", Vec3(env.SkyHorizonColor.r, env.SkyHorizonColor.g, env.SkyHorizonColor.b));
  Sky.Set("uSkyBottom", Vec3(env.SkyBottomColor.r, env.SkyBottomColor.g, env.SkyBottomColor.b));
  Vec3 sunColor(0.0f);
  // Not converted to linear, unlike the light of the lit shader, because the sky shader writes its
  // colours out as they are. Capping the intensity at 1 keeps a strong sun from swelling the glow.
  if (Sun != nullptr) sunColor = Vec3(Sun->Color.r, Sun->Color.g, Sun->Color.b) * Math::Clamp01(Sun->Intensity);
  // Negated because the light direction points away from the sun and the shader wants the way
  // towards it.
  Sky.Set("uSunDirection", -Frame.LightDirection);
  Sky.Set("uSunColor", sunColor);
  glBindVertexArray(EmptyVertexArray);
  // No vertex data is read: the shader makes the three corners from gl_VertexID.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  Frame.CountDrawCall();
}

// Lit must already be in use, since uniforms are written to the current program.
void Renderer::State::DrawBatches(const std::vector<DrawBatch>& batches) {
  for (const DrawBatch& b : batches) {
    // Chosen again for each batch because DrawWorld leaves unit 1 active, where the shadow map is
    // bound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.Texture);
    Lit.Set("uSmoothness", b.Smoothness);
    // Worked out once per batch rather than per pixel: smoothness 0 gives an exponent of 4, 0.5
    // gives 64 and 1 gives 1024.
    Lit.Set("uGloss", std::exp2(2.0f + b.Smoothness * 8.0f));
    Lit.Set("uReceiveShadows", b.ReceiveShadows ? 1.0f : 0.0f);
    b.Mesh->DrawInstanced(InstanceBuffer, b.FirstInstance * sizeof(InstanceData), b.Count);
    Frame.CountDrawCall();
    ++Stats.Batches;
    Stats.Triangles += b.Mesh->TriangleCount() * b.Count;
  }
}

void Renderer::State::DrawWorld() {
  const RenderSettings& env = *Environment;
  // The order matters: Collect fills the queue and the shadow fit, the upload makes the instances
  // visible to GL, and the shadow map must be complete before the lit shader samples it.
  Collect();
  UploadInstances();
  if (ShadowsOn) DrawShadows();

  Target.BeginDrawing(Frame.Width, Frame.Height);
  glDepthMask(GL_TRUE);
  glClearColor(env.FogColor.r, env.FogColor.g, env.FogColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Undoes what the shadow pass changed, such as culling being off.
  ResetPassState();
  Lit.Use();
  Lit.Set("uViewProjection", Frame.ViewProjection);
  Lit.Set("uCameraPosition", Frame.CameraPosition);
  Lit.Set("uLightDirection", Frame.LightDirection);
  Lit.Set("uLightColor", Frame.LightColor);
  Lit.Set("uAmbientSky", ToLinear(env.AmbientSkyColor));
  Lit.Set("uAmbientGround", ToLinear(env.AmbientGroundColor));
  // Linear, because the shader blends fog in before converting to display values.
  Lit.Set("uFogColor", ToLinear(env.FogColor));
  Lit.Set("uFog", Vec3(env.FogStart, env.FogEnd, env.Fog ? 1.0f : 0.0f));
  Lit.Set("uShadowStrength", ShadowsOn ? Math::Clamp01(Sun->ShadowStrength) : 0.0f);
  Lit.Set("uLightViewProjection", Fit.ViewProjection);
  if (Shadows != nullptr) Lit.Set("uShadowTexel", Vec2(1.0f / static_cast<float>(Shadows->Size())));
  // Scales with the map's texels, so a coarser fit pushes the lookup further off the surface.
  Lit.Set("uShadowNormalBias", Fit.TexelWorldSize * 1.5f);
  Lit.Set("uShadowDepthBias", 0.0005f);
  // Shadows fade out over the last fifth of their range: with 45, from 36 to 45 units.
  Lit.Set("uShadowFade", Vec2(ShadowFar * 0.8f, ShadowFar));
  // The two samplers have different types, and GL refuses to draw when such samplers point at the
  // same unit.
  Lit.Set("uTexture", 0);
  Lit.Set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE1);
  // The sampler needs a depth texture bound even when nothing reads it.
  glBindTexture(GL_TEXTURE_2D, Shadows != nullptr ? Shadows->DepthTexture() : 0);
  DrawBatches(Queue.Opaque());
  RunPasses(RenderStage::Opaque);
  DrawSky();

  // The sky left culling and depth writes off.
  ResetPassState();
  if (!Queue.Transparent().empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Still tested against the opaque world, but not written, so one see-through surface cannot
    // hide another.
    glDepthMask(GL_FALSE);
    // The sky and the passes may have switched program and textures. The uniforms set above stay
    // with the program and need no second upload.
    Lit.Use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, Shadows != nullptr ? Shadows->DepthTexture() : 0);
    DrawBatches(Queue.Transparent());
  }
  RunPasses(RenderStage::Transparent);
  RunPasses(RenderStage::Overlay);
  // Unbound so that later buffer calls cannot alter the last mesh's vertex array.
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace Engine
