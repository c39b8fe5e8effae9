/*
 * Builds GLSL program sources as strings, splicing shared fog, noise and instanced-attribute text
 * between a stage's declarations and its main, since GLSL needs functions declared before use. A
 * vertex source pairs with fragment sources by matching out and in names: the mesh one feeds lit
 * and unlit, the sprite one feeds particle and text, while burst, sky and imgui have their own
 * pairs. Vertex stages that feed fog pass eye-space z as vDepth, positive in front only with a
 * view looking along +z, as Camera::worldToCameraMatrix gives. Attribute locations and uniform
 * names are a contract with the code that binds them.
 */
#include "engine/render/BuiltinShaders.h"

namespace quench {
namespace {

// Fog by view depth (m): mode 0 none, 1 linear (start..end), 2 exponential, 3 squared.
const char* const kFog = R"(
uniform vec4 uFog;       // mode, density, start, end
uniform vec3 uFogColor;
vec3 applyFog(vec3 c, float depth) {
  float f = 1.0;
  if (uFog.x == 1.0) f = clamp((uFog.w - depth) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
  else if (uFog.x == 2.0) f = exp(-uFog.y * depth);
  else if (uFog.x == 3.0) f = exp(-(uFog.y * depth) * (uFog.y * depth));
  return mix(uFogColor, c, f);
}
)";

// A mesh vertex with its per-instance model matrix, normal matrix and tint, as GlMeshCache
// binds them.
const char* const kInstancedMesh = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uView;
)";

// Smooth value noise in 0..1 over 3D space, and a few octaves of it.
const char* const kNoise = R"(
float hash3(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise3(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash3(i + vec3(0, 0, 0)), hash3(i + vec3(1, 0, 0)), f.x),
                 mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x),
                 mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
float fbm3(vec3 x) {
  return noise3(x) * 0.55 + noise3(x * 2.03 + 3.1) * 0.3 + noise3(x * 4.01 + 7.7) * 0.15;
}
)";

}  // namespace

std::string BuiltinShaders::burstVertex() {
  return std::string("#version 330 core\n") + kInstancedMesh + R"(uniform vec4 _Range = vec4(0.0);
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vTint;
out float vDepth;
)" + kNoise + R"(
void main() {
  // The ball swells as the ramp runs and is lumpy, so it does not read as a sphere.
  float ramp = clamp(_Range.x, 0.0, 4.0);
  float lump = fbm3(aPos * 3.0 + vec3(ramp * 0.6));
  vec3 local = aPos * (0.7 + ramp * 0.35) * (0.8 + 0.45 * lump);
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(local, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vLocal = aPos;
  vTint = iTint;
  vDepth = (uView * world).z;
  gl_Position = uViewProj * world;
}
)";
}

std::string BuiltinShaders::burstFragment() {
  return std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vTint;
in float vDepth;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform vec4 _ChannelFactor = vec4(0.3333, 0.3333, 0.3334, 0.0);
uniform vec4 _Range = vec4(0.0);
uniform float _ClipRange = 1.0;
uniform vec3 uCameraPos;
)") + kFog + kNoise + R"(
// White-hot through yellow, orange and red to soot, for heat 0..1.
vec3 fireRamp(float h) {
  vec3 c = mix(vec3(1.0, 0.97, 0.82), vec3(1.0, 0.78, 0.22), smoothstep(0.0, 0.25, h));
  c = mix(c, vec3(1.0, 0.38, 0.05), smoothstep(0.2, 0.5, h));
  c = mix(c, vec3(0.55, 0.08, 0.02), smoothstep(0.45, 0.75, h));
  return mix(c, vec3(0.12, 0.1, 0.1), smoothstep(0.7, 1.0, h));
}
void main() {
  // Three noise fields, blended by the channel weights: as the weights cycle the pattern
  // boils. Weights may be negative, so the blend is kept to 0..1.
  vec3 p = vLocal * 2.6;
  vec3 fields = vec3(fbm3(p), fbm3(p + vec3(5.2, 1.3, 7.1)), fbm3(p + vec3(9.7, 4.4, 2.8)));
  float n = clamp(dot(fields, _ChannelFactor.rgb) * 1.3 - 0.15, 0.0, 1.0);
  // The ball is eaten away where the blend passes the clip range, which falls to 0.
  if (n > _ClipRange) discard;
  float edge = 1.0 - smoothstep(_ClipRange - 0.12, _ClipRange, n);
  // Cooler where the noise is high and as the ramp runs.
  float heat = clamp(n * 0.55 + _Range.x * 0.4, 0.0, 1.0);
  vec3 c = fireRamp(heat) * _Color.rgb * vTint.rgb;
  // Thin at the silhouette, dense where it faces the eye.
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  float facing = abs(dot(normalize(vNormal), toEye));
  float alpha = edge * smoothstep(0.0, 0.45, facing) * _Color.a * vTint.a;
  fragColor = vec4(applyFog(c * (1.6 - heat), vDepth), alpha);
}
)";
}

// The normal matrix columns are the inverse transpose that DrawBatcher computes, which keeps
// normals perpendicular under uneven scale: a scale of (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0).
// Length is not kept, so the fragment stage has to normalize.
std::string BuiltinShaders::meshVertex() {
  return std::string("#version 330 core\n") + kInstancedMesh + R"(out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out float vDepth;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vTint = iTint;
  vDepth = (uView * world).z;
  gl_Position = uViewProj * world;
}
)";
}

// The light arrays hold 8 entries, matching kMaxLights; change both together and keep uLightCount
// within them. Point and spot light falls to zero at its range: at half range it is (1 - 0.25)
// squared, about 0.56. A spot is full inside a cosine a fifth of the way from the outer one to 1,
// so an outer cosine of 0.5 fades in up to 0.6. Directions must arrive as unit vectors, since they
// are used without normalizing. Glossiness sets both exponent and strength: 0.15 gives exponent
// 5.7, and 0 gives no highlight.
std::string BuiltinShaders::litFragment() {
  return std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in float vDepth;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform vec4 _EmissionColor = vec4(0.0);
uniform float _Glossiness = 0.15;
uniform sampler2D uMainTex;
uniform int uHasTex;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // position, type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[8];    // forward, cosine of the half cone
uniform vec4 uLightColor[8];  // colour * intensity, range
)") + kFog + R"(
void main() {
  vec4 base = _Color * vTint;
  if (uHasTex != 0) base *= texture(uMainTex, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  vec3 diffuse = uAmbient;
  vec3 specular = vec3(0.0);
  float shininess = exp2(10.0 * _Glossiness + 1.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l;
    float att = 1.0;
    if (uLightPos[i].w == 0.0) {
      l = -uLightDir[i].xyz;
    } else {
      vec3 d = uLightPos[i].xyz - vWorldPos;
      float range = uLightColor[i].w;
      if (range <= 0.0) continue;
      float dist = length(d);
      l = d / max(dist, 1e-4);
      float r = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
      att = r * r;
      if (uLightPos[i].w == 2.0) {
        float c = dot(-l, uLightDir[i].xyz);
        float outer = uLightDir[i].w;
        float inner = mix(outer, 1.0, 0.2);
        att *= smoothstep(outer, inner, c);
      }
    }
    float ndl = max(dot(n, l), 0.0);
    diffuse += uLightColor[i].rgb * ndl * att;
    if (ndl > 0.0) {
      vec3 h = normalize(l + toEye);
      specular += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), shininess) * att * _Glossiness;
    }
  }
  vec3 c = base.rgb * diffuse + specular + _EmissionColor.rgb;
  fragColor = vec4(applyFog(c, vDepth), base.a);
}
)";
}

// Fog still applies here, to the colour only; alpha stays that of the material, tint and texture.
std::string BuiltinShaders::unlitFragment() {
  return std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in float vDepth;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D uMainTex;
uniform int uHasTex;
)") + kFog + R"(
void main() {
  vec4 base = _Color * vTint;
  if (uHasTex != 0) base *= texture(uMainTex, vUv);
  fragColor = vec4(applyFog(base.rgb, vDepth), base.a);
}
)";
}

// Positions are already in world space and there is no model matrix, so any turning of a quad
// towards the camera must be done before the vertices are uploaded.
std::string BuiltinShaders::spriteVertex() {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDepth = (uView * vec4(aPos, 1.0)).z;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
}

std::string BuiltinShaders::particleFragment() {
  return std::string(R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D uMainTex;
uniform int uHasTex;
)") + kFog + R"(
void main() {
  vec4 c = vColor * _Color;
  if (uHasTex != 0) {
    c *= texture(uMainTex, vUv);
  } else {
    // Without a texture a particle is a soft round spot.
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
  }
  if (c.a <= 0.003) discard;
  fragColor = vec4(applyFog(c.rgb, vDepth), c.a);
}
)";
}

// The texture is sampled unconditionally, so one must be bound. All four channels multiply the
// vertex colour: white glyphs with their coverage in alpha show that colour unchanged.
std::string BuiltinShaders::textFragment() {
  return std::string(R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
uniform sampler2D uMainTex;
)") + kFog + R"(
void main() {
  vec4 c = vColor * texture(uMainTex, vUv);
  if (c.a <= 0.01) discard;
  fragColor = vec4(applyFog(c.rgb, vDepth), c.a);
}
)";
}

// Reads no attributes: draw three vertices, whose ids give the corners (-1, -1), (3, -1) and (-1,
// 3). Depth comes out as 1, the far plane, so against a cleared depth buffer it passes with a
// less-or-equal test or with testing off, but not with a strict less.
std::string BuiltinShaders::skyVertex() {
  return R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the viewport.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// Unprojects the pixel at the near and far planes; their difference is the view direction,
// whatever the camera's position. The branch on its sign keeps the base of pow from going
// negative. A direction with y 0.5 is about 66% of the way from horizon to sky colour.
std::string BuiltinShaders::skyFragment() {
  return R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";
}

// The locations follow ImGui's vertex order of position, uv and colour. ImGui packs colour into
// four bytes, so that attribute must be bound as normalized to arrive in 0..1.
std::string BuiltinShaders::imguiVertex() {
  return R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";
}

// Plain shapes need no separate path, because ImGui points their uv at a white texel of its font
// atlas.
std::string BuiltinShaders::imguiFragment() {
  return R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";
}

}  // namespace quench
