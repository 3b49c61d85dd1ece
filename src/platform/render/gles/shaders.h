#pragma once
// GLSL ES 3.00 sources of the backend's programs. Each source serves one kind of draw; the
// switches of a variant (program_variants.h) arrive as #define lines before it, so a variant
// carries only the code it runs: a software rasteriser pays for both sides of a uniform branch.

namespace platform::gles::shaders {

// Meshes: unlit, lit (LIGHT0..LIGHT3: the lights of the draw), lit with the sun's shadow
// (SHADOW, SHADOW_LIGHT), shadow catchers (CATCHER with SHADOW); MAIN_TEXTURE, OCCLUSION_MAP.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
#if defined(LIT) || defined(SHADOW)
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
#ifdef LIT
out vec3 vWorld;
#endif
#if defined(MAIN_TEXTURE) || defined(OCCLUSION_MAP)
uniform vec4 uTiling;
out vec2 vUv;
#endif
#ifdef SHADOW
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
out vec4 vLightPosition;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef LIT
  vWorld = world.xyz;
#endif
#if defined(LIT) || defined(SHADOW)
  vNormal = normalize(uNormalMatrix * aNormal);
#endif
#if defined(MAIN_TEXTURE) || defined(OCCLUSION_MAP)
  vUv = aUv * uTiling.xy + uTiling.zw;
#endif
#ifdef SHADOW
  vLightPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalBias, 1.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
out vec4 oColor;
#if defined(LIT) || defined(SHADOW)
in vec3 vNormal;
#endif
#ifdef LIT
in vec3 vWorld;
uniform vec3 uAmbient;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPosition;
#endif
#if defined(MAIN_TEXTURE) || defined(OCCLUSION_MAP)
in vec2 vUv;
#endif
#ifndef CATCHER
uniform vec4 uColor;
#endif
#ifdef MAIN_TEXTURE
uniform sampler2D uMainTex;
#endif
#ifdef OCCLUSION_MAP
uniform sampler2D uOcclusionTex;
uniform float uOcclusionStrength;
#endif
#ifdef SHADOW
in vec4 vLightPosition;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;

// 0 fully lit .. 1 fully shadowed, 3x3 PCF over the hardware-filtered map.
float ShadowAmount() {
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - uShadowBias));
  return 1.0 - lit / 9.0;
}
#endif

#ifdef LIT
vec3 Light(int i, vec3 n, vec3 v) {
  vec3 l = -uLightDirection[i];
  float nl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float specular = nl > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.12 : 0.0;
  return uLightColor[i] * (nl + specular);
}
#if defined(SHADOW) && defined(SHADOW_LIGHT)
#define VISIBLE(i) (i == SHADOW_LIGHT ? visible : 1.0)
#else
#define VISIBLE(i) 1.0
#endif
#endif

void main() {
#ifdef CATCHER
  oColor = vec4(vec3(1.0 - ShadowAmount() * uShadowStrength), 1.0);
#else
#ifdef MAIN_TEXTURE
  vec4 base = uColor * texture(uMainTex, vUv);
#else
  vec4 base = uColor;
#endif
#ifndef LIT
  oColor = base;
#else
#ifdef OCCLUSION_MAP
  float occlusion = mix(1.0, texture(uOcclusionTex, vUv).r, uOcclusionStrength);
#else
  float occlusion = 1.0;
#endif
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorld);
  if (dot(n, v) < 0.0) n = -n;
#if defined(SHADOW) && defined(SHADOW_LIGHT)
  float visible = 1.0 - ShadowAmount() * uShadowStrength;
#endif
  vec3 light = uAmbient * occlusion;
#ifdef LIGHT0
  light += Light(0, n, v) * VISIBLE(0);
#endif
#ifdef LIGHT1
  light += Light(1, n, v) * VISIBLE(1);
#endif
#ifdef LIGHT2
  light += Light(2, n, v) * VISIBLE(2);
#endif
#ifdef LIGHT3
  light += Light(3, n, v) * VISIBLE(3);
#endif
  oColor = vec4(base.rgb * light, base.a);
#endif
#endif
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Full screen: the sky gradient with the sun's disc (SKY), a camera frame as a texture
// (CAMERA_IMAGE), or a kept picture of the screen's size copied pixel for pixel (COPY).
inline constexpr const char* kScreenVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kScreenFragment = R"(
precision highp float;
in vec2 vNdc;
out vec4 oColor;
#if defined(CAMERA_IMAGE)
uniform sampler2D uImage;
void main() { oColor = vec4(texture(uImage, vNdc * 0.5 + 0.5).rgb, 1.0); }
#elif defined(COPY)
uniform sampler2D uImage;
void main() { oColor = texelFetch(uImage, ivec2(gl_FragCoord.xy), 0); }
#else
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // where the sun's light travels
uniform vec3 uSunColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(-dir.y * 6.0, 1.0));
  float sun = max(dot(dir, -uSunDirection), 0.0);
  sky += uSunColor * (pow(sun, 900.0) * 4.0 + pow(sun, 12.0) * 0.25);
  oColor = vec4(sky, 1.0);
}
#endif
)";

// Coloured triangles: lines and plain UI rectangles (no switch), textured UI and the flare
// (SPRITE_TEXTURE), text from the glyph atlas, white with coverage in alpha (GLYPHS).
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
#if defined(SPRITE_TEXTURE) || defined(GLYPHS)
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
#if defined(SPRITE_TEXTURE) || defined(GLYPHS)
  vUv = aUv;
#endif
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 oColor;
#if defined(SPRITE_TEXTURE) || defined(GLYPHS)
in vec2 vUv;
uniform sampler2D uTex;
#endif
void main() {
#if defined(SPRITE_TEXTURE)
  oColor = vColor * texture(uTex, vUv);
#elif defined(GLYPHS)
  oColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).a);
#else
  oColor = vColor;
#endif
}
)";

}  // namespace platform::gles::shaders
