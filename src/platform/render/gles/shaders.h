#pragma once
// GLSL ES 3.00 sources of the backend's programs.

namespace platform::gles::shaders {

// Meshes: lit ("Standard"), unlit ("Unlit") and shadow catchers ("ShadowCatcher"). The
// material's optional maps are compiled in by defines (see MeshVariant) rather than switched by
// uniforms: a software rasteriser pays for both sides of a branch.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec4 aTangent;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
uniform vec4 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv0;
out vec2 vUv1;
out vec4 vColor;
out vec4 vLightPosition;
#ifdef NORMAL_MAP
out vec4 vTangent;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv0 = aUv * uTiling.xy + uTiling.zw;
  vUv1 = aUv2 * uTiling.xy + uTiling.zw;
  vColor = aColor;
#ifdef NORMAL_MAP
  vTangent = vec4(normalize(mat3(uModel) * aTangent.xyz), aTangent.w);
#endif
  vLightPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalBias, 1.0);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv0;
in vec2 vUv1;
in vec4 vColor;
in vec4 vLightPosition;
#ifdef NORMAL_MAP
in vec4 vTangent;
#endif
uniform int uMode;  // 0 lit, 1 unlit, 2 shadow catcher
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform mat3 uMainUv;  // each texture slot: a transform of its UV set (0 or 1)
uniform float uMainSet;
uniform sampler2D uOcclusionTex;
uniform mat3 uOcclusionUv;
uniform float uOcclusionSet;
uniform float uOcclusionStrength;
uniform float uMetallic;
uniform float uRoughness;
#ifdef METAL_ROUGH_MAP
uniform sampler2D uMetalRoughTex;
uniform mat3 uMetalRoughUv;
uniform float uMetalRoughSet;
#endif
#ifdef NORMAL_MAP
uniform sampler2D uNormalTex;
uniform mat3 uNormalUv;
uniform float uNormalSet;
uniform float uNormalScale;
#endif
#ifdef EMISSION
uniform vec3 uEmission;
#endif
#ifdef EMISSION_MAP
uniform sampler2D uEmissionTex;
uniform mat3 uEmissionUv;
uniform float uEmissionSet;
#endif
#ifdef ALPHA_MASK
uniform float uCutoff;
#endif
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
out vec4 oColor;

const float PI = 3.14159265;

vec2 SlotUv(mat3 m, float set) { return (m * vec3(mix(vUv0, vUv1, set), 1.0)).xy; }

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

// GGX distribution with the height-correlated Smith visibility, times pi so that it sits beside
// a diffuse term that carries no 1/pi.
vec3 Specular(vec3 f0, float alpha, float nl, float nv, float nh, float vh) {
  float a2 = alpha * alpha;
  float d = a2 / max(PI * pow(nh * nh * (a2 - 1.0) + 1.0, 2.0), 1e-6);
  float vis = 0.5 / max(nl * sqrt(nv * nv * (1.0 - a2) + a2) + nv * sqrt(nl * nl * (1.0 - a2) + a2), 1e-5);
  vec3 f = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
  return d * vis * f * PI;
}

void main() {
  if (uMode == 2) {
    oColor = vec4(vec3(1.0 - ShadowAmount() * uShadowStrength), 1.0);
    return;
  }
  vec4 base = uColor * vColor * texture(uMainTex, SlotUv(uMainUv, uMainSet));
#ifdef ALPHA_MASK
  if (base.a < uCutoff) discard;
#endif
#ifdef EMISSION
  vec3 emission = uEmission;
#ifdef EMISSION_MAP
  emission *= texture(uEmissionTex, SlotUv(uEmissionUv, uEmissionSet)).rgb;
#endif
#else
  vec3 emission = vec3(0.0);
#endif
  if (uMode == 1) {
    oColor = vec4(base.rgb + emission, base.a);
    return;
  }
  float occlusion = mix(1.0, texture(uOcclusionTex, SlotUv(uOcclusionUv, uOcclusionSet)).r, uOcclusionStrength);
  float metallic = uMetallic;
  float roughness = uRoughness;
#ifdef METAL_ROUGH_MAP
  vec4 mr = texture(uMetalRoughTex, SlotUv(uMetalRoughUv, uMetalRoughSet));
  roughness *= mr.g;
  metallic *= mr.b;
#endif
  roughness = clamp(roughness, 0.05, 1.0);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 n = normalize(vNormal);
  float facing = dot(n, v) < 0.0 ? -1.0 : 1.0;
  n *= facing;
#ifdef NORMAL_MAP
  vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz)) * facing;
  vec3 b = cross(n, t) * vTangent.w * facing;
  vec3 m = texture(uNormalTex, SlotUv(uNormalUv, uNormalSet)).xyz * 2.0 - 1.0;
  m.xy *= uNormalScale;
  n = normalize(t * m.x + b * m.y + n * max(m.z, 1e-3));
#endif
  float nv = max(dot(n, v), 1e-4);
  vec3 diffuse = base.rgb * (1.0 - metallic);
  vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
  float alpha = roughness * roughness;
  // The sky reflected: brighter above the horizon than below, sharper the smoother the surface.
  vec3 r = reflect(-v, n);
  vec3 sky = uAmbient * mix(0.55, 1.45, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
  vec3 fAmbient = f0 + (max(vec3(1.0 - roughness), f0) - f0) * pow(1.0 - nv, 5.0);
  vec3 color = (diffuse * uAmbient + sky * fAmbient * (1.0 - 0.5 * roughness)) * occlusion;
  float shadow = ShadowAmount();
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    if (((uLightMask >> i) & 1) == 0) continue;
    vec3 l = -uLightDirection[i];
    float nl = dot(n, l);
    if (nl <= 0.0) continue;
    float visible = i == uShadowLight ? 1.0 - shadow * uShadowStrength : 1.0;
    vec3 h = normalize(l + v);
    vec3 spec = Specular(f0, alpha, nl, nv, max(dot(n, h), 0.0), max(dot(v, h), 0.0));
    color += uLightColor[i] * (diffuse + spec) * nl * visible;
  }
  oColor = vec4(color + emission, base.a);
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
