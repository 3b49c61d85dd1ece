#pragma once
// GLSL ES 3.00 sources of the backend's programs.

namespace platform::gles::shaders {

// Meshes: lit ("Standard"), unlit ("Unlit") and shadow catchers ("ShadowCatcher").
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
uniform vec4 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv * uTiling.xy + uTiling.zw;
  vLightPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalBias, 1.0);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform int uMode;  // 0 lit, 1 unlit, 2 shadow catcher
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uOcclusionTex;
uniform float uOcclusionStrength;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uLightMask;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uShadowLight;
uniform int uReceiveShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform float uTranslucency;  // share of the light that comes through a thin surface (fabric)
out vec4 oColor;

// 0 fully lit .. 1 fully shadowed, 3x3 PCF over the hardware-filtered map.
float ShadowAmount() {
  if (uShadowLight < 0 || uReceiveShadows == 0) return 0.0;
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - uShadowBias));
  return 1.0 - lit / 9.0;
}

void main() {
  if (uMode == 2) {
    oColor = vec4(vec3(1.0 - ShadowAmount() * uShadowStrength), 1.0);
    return;
  }
  vec4 base = uColor * texture(uMainTex, vUv);
  if (uMode == 1) {
    oColor = base;
    return;
  }
  float occlusion = mix(1.0, texture(uOcclusionTex, vUv).r, uOcclusionStrength);
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorld);
  if (dot(n, v) < 0.0) n = -n;
  float shadow = ShadowAmount();
  vec3 light = uAmbient * occlusion;
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    if (((uLightMask >> i) & 1) == 0) continue;
    vec3 l = -uLightDirection[i];
    float nl = max(dot(n, l), 0.0);
    float visible = i == uShadowLight ? 1.0 - shadow * uShadowStrength : 1.0;
    vec3 h = normalize(l + v);
    float specular = nl > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.12 : 0.0;
    light += uLightColor[i] * ((nl + specular) * visible + max(-dot(n, l), 0.0) * uTranslucency);
  }
  oColor = vec4(base.rgb * light, base.a);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Full-screen sky gradient with the sun's disc, or a camera frame as a texture.
inline constexpr const char* kScreenVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // where the sun's light travels
uniform vec3 uSunColor;
uniform int uMode;           // 0 sky, 1 camera frame
uniform sampler2D uImage;
out vec4 oColor;
void main() {
  if (uMode == 1) {
    oColor = vec4(texture(uImage, vNdc * 0.5 + 0.5).rgb, 1.0);
    return;
  }
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(-dir.y * 6.0, 1.0));
  float sun = max(dot(dir, -uSunDirection), 0.0);
  sky += uSunColor * (pow(sun, 900.0) * 4.0 + pow(sun, 12.0) * 0.25);
  oColor = vec4(sky, 1.0);
}
)";

// Coloured, textured triangles: lines, text, the flare and the UI.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

}  // namespace platform::gles::shaders
