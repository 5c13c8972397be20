/*
 * Holds the GLSL for three programs: the lit world, the shadow map and the sky, each a vertex and
 * fragment pair. The sources have no #version line, which ShaderProgram adds, and LitFragment also
 * needs SHADOW_TAPS defined in front of it. Uniform names must match the strings set in
 * RendererDraw.cpp; a mismatch shows up only as a wrong picture, not as an error.
 */
#include "engine/render/Shaders.h"

namespace Engine::Shaders {

// A mat4 attribute takes four locations, so iModel fills 4 to 7 and iColor has to start at 8. With
// a scale of 2 along x, the normal's x is divided by 4 and then multiplied by 2, ending halved as
// the inverse transpose would have it. The floor of 1e-8 avoids dividing by zero on a flattened
// axis. The normal leaves here without unit length; the fragment shader normalises it.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  // Dividing by the squared axis scales turns the normal like the inverse
  // transpose would, so squashed and stretched objects still light correctly.
  vec3 scale2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                     dot(iModel[2].xyz, iModel[2].xyz));
  vNormal = mat3(iModel) * (aNormal / max(scale2, vec3(1e-8)));
  vWorldPosition = world.xyz;
  vUv = aUv;
  vColor = aColor * iColor;
  gl_Position = uViewProjection * world;
}
)";

// Light is summed in linear values and turned to display values last; Shoulder maps 1.0 to about
// 0.93. uLightDirection must have unit length, as it is not normalised here. Points outside the
// shadow map count as lit. With SHADOW_TAPS 4 the grid sits at -1.5, -0.5, 0.5 and 1.5 texels each
// way, 16 lookups. Fog from 30 to 120 is half strength at distance 75, and the 1e-3 floor covers
// an end equal to the start. Alpha passes through without fog, for the blending of see-through
// batches.
const char* const LitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uSmoothness;
uniform float uGloss;  // the specular exponent the smoothness gives
uniform float uReceiveShadows;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform mat4 uLightViewProjection;
uniform vec2 uShadowTexel;
uniform float uShadowNormalBias;
uniform float uShadowDepthBias;
uniform vec2 uShadowFade;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;  // linear
uniform vec3 uFog;

layout(location = 0) out vec4 oColor;

// A software rasteriser runs every line of this shader for every pixel, both
// sides of each branch included: whatever is the same for a whole draw is worked
// out on the CPU (the fog colour, the specular exponent).

// Colours are authored as they look on screen; light adds up in linear values.
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
// Values past 0.8 roll off towards 1 instead of clipping, so a bright colour in
// full sun keeps its hue instead of turning white.
vec3 Shoulder(vec3 c) { return mix(c, 0.8 + 0.2 * (1.0 - exp((0.8 - c) * 5.0)), step(0.8, c)); }
vec3 ToDisplay(vec3 c) { return pow(clamp(Shoulder(max(c, vec3(0.0))), 0.0, 1.0), vec3(1.0 / 2.2)); }

// Half a step of 8-bit noise breaks the bands that smooth gradients leave; the
// noise is a gradient hash of the pixel's position, which needs no sine.
vec3 Dither(vec3 c) {
  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  return c + (n - 0.5) / 255.0;
}

// 1 lit, 0 in shadow; a grid of SHADOW_TAPS x SHADOW_TAPS filtered taps for a
// soft edge (the renderer defines SHADOW_TAPS from its quality, so a single tap
// costs one lookup and a grid is unrolled).
float ShadowAt(vec3 position, vec3 normal) {
  vec4 light = uLightViewProjection * vec4(position + normal * uShadowNormalBias, 1.0);
  vec3 c = light.xyz / light.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float depth = c.z - uShadowDepthBias;
  float centre = texture(uShadowMap, vec3(c.xy, depth));
#if SHADOW_TAPS > 1
  // Away from shadow edges one filtered tap already says fully lit or fully in
  // shadow; only pixels near an edge pay for the whole grid.
  if (centre <= 0.0 || centre >= 1.0) return centre;
  float sum = 0.0;
  float middle = float(SHADOW_TAPS - 1) * 0.5;
  for (int y = 0; y < SHADOW_TAPS; ++y) {
    for (int x = 0; x < SHADOW_TAPS; ++x) {
      vec2 offset = (vec2(float(x), float(y)) - middle) * uShadowTexel;
      sum += texture(uShadowMap, vec3(c.xy + offset, depth));
    }
  }
  return sum / float(SHADOW_TAPS * SHADOW_TAPS);
#else
  return centre;
#endif
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  vec3 base = ToLinear(vColor.rgb * texel.rgb);
  float alpha = vColor.a * texel.a;
  vec3 n = normalize(vNormal);
  vec3 l = -uLightDirection;
  vec3 toCamera = uCameraPosition - vWorldPosition;
  float dist = length(toCamera);
  vec3 v = toCamera / max(dist, 1e-5);
  float ndl = dot(n, l);

  float shadow = 1.0;
  if (uShadowStrength > 0.0 && uReceiveShadows > 0.5 && ndl > 0.0) {
    float fade = 1.0 - smoothstep(uShadowFade.x, uShadowFade.y, dist);
    shadow = mix(1.0, ShadowAt(vWorldPosition, n), uShadowStrength * fade);
  }
  float direct = max(ndl, 0.0) * shadow;
  // A half-Lambert fill that ignores shadows keeps the dark sides soft and
  // shadows tinted instead of black.
  float wrap = ndl * 0.5 + 0.5;
  wrap *= wrap;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * (0.7 * direct + 0.15 * wrap));

  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), uGloss) * uSmoothness * 0.5 * step(0.0, ndl) * shadow;
  // A light rim lifts silhouettes off the ground and the sky.
  float edge = 1.0 - max(dot(n, v), 0.0);
  edge *= edge;
  float rim = edge * edge * 0.3 * (0.4 + 0.6 * wrap);
  color += uLightColor * (specular + rim * mix(base, vec3(1.0), 0.4));

  float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  color = mix(color, uFogColor, fog);
  oColor = vec4(Dither(ToDisplay(color)), alpha);
}
)";

// Position and instance matrix use the same locations as in LitVertex, so one mesh and instance
// layout serves both programs. Keep them in step.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;

uniform mat4 uLightViewProjection;

void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); }
)";

// Depth is written without any help from the shader, so the body stays empty; the stage is present
// because GLES needs one to link.
const char* const ShadowFragment = R"(
void main() {}
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
// screen, without the diagonal seam of two. With z and w both 1 it lands at depth 1, where the
// depth test lets it through only on uncovered pixels.
const char* const SkyVertex = R"(
out vec2 vNdc;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Each pixel's near and far points are taken back to world space, and their difference is the view
// ray. The powers below 1 make the gradient change fastest near the horizon: a ray with y 0.25 is
// already about 47 percent of the way to the top colour. The sun is a tight core in a wide glow;
// where the cosine is 0.99 the core has fallen to about 0.02 of its peak and the glow only to
// 0.85. Colours stay in display values throughout, so nothing is converted.
const char* const SkyFragment = R"(
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;

layout(location = 0) out vec4 oColor;

vec3 Dither(vec3 c) {
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  return c + (n - 0.5) / 255.0;
}

void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float y = direction.y;
  vec3 color = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.55)) : mix(uSkyHorizon, uSkyBottom, pow(-y, 0.45));
  float sun = max(dot(direction, uSunDirection), 0.0);
  color += uSunColor * (pow(sun, 400.0) * 0.5 + pow(sun, 16.0) * 0.12);
  oColor = vec4(Dither(clamp(color, 0.0, 1.0)), 1.0);
}
)";

}  // namespace Engine::Shaders
