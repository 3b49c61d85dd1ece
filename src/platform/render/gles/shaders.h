/*
 * Holds GLSL text as vertex and fragment pairs for four kinds of draw: meshes, depth only, full
 * screen and sprites. No string has a #version line, so the code that compiles one must put
 * "#version 300 es" first, ahead of the #define lines; without it the layout, in and out
 * declarations do not parse. Both halves of a pair must get the same switches, because their
 * varyings are declared under matching conditions. The mesh and depth pairs also share a contract:
 * the depth pair fills the map that the mesh pair samples, and both must be given the same light
 * matrix.
 */
#pragma once
// GLSL ES 3.00 sources of the backend's programs. Each source serves one kind of draw; the
// switches of a variant (program_variants.h) arrive as #define lines before it, so a variant
// carries only the code it runs: a software rasteriser pays for both sides of a uniform branch.

namespace platform::gles::shaders {

// Meshes: unlit, lit (LIGHT0..LIGHT3: the lights of the draw; metallic-roughness shading with a
// sky reflection), lit with the sun's shadow (SHADOW, SHADOW_LIGHT), shadow catchers (CATCHER
// with SHADOW). Material maps and modes: MAIN_TEXTURE, OCCLUSION_MAP, METAL_ROUGH_MAP,
// NORMAL_MAP, EMISSION, EMISSION_MAP, ALPHA_MASK, TRANSMISSION (light through a fabric),
// MATTE (a rough dielectric: no highlight, no reflected sky).
inline constexpr const char* kMeshVertex = R"(
#if defined(MAIN_TEXTURE) || defined(OCCLUSION_MAP) || defined(METAL_ROUGH_MAP) || defined(NORMAL_MAP) || defined(EMISSION_MAP)
#define USES_UV
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec4 aTangent;
uniform mat4 uModel;
uniform mat4 uViewProjection;
#if defined(LIT) || defined(SHADOW)
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
#if defined(LIT) || defined(CATCHER)
out vec3 vWorld;
#endif
#ifdef USES_UV
uniform vec4 uTiling;
out vec2 vUv0;
out vec2 vUv1;
#endif
#ifndef CATCHER
out vec4 vColor;
#endif
#ifdef NORMAL_MAP
out vec4 vTangent;
#endif
#ifdef SHADOW
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
out vec4 vLightPosition;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#if defined(LIT) || defined(CATCHER)
  vWorld = world.xyz;
#endif
#if defined(LIT) || defined(SHADOW)
  vNormal = normalize(uNormalMatrix * aNormal);
#endif
#ifdef USES_UV
  vUv0 = aUv * uTiling.xy + uTiling.zw;
  vUv1 = aUv2 * uTiling.xy + uTiling.zw;
#endif
#ifndef CATCHER
  vColor = aColor;
#endif
#ifdef NORMAL_MAP
  vTangent = vec4(normalize(mat3(uModel) * aTangent.xyz), aTangent.w);
#endif
#ifdef SHADOW
  vLightPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalBias, 1.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// CATCHER outputs the ratio of shaded to unshaded light: sky 0.4 and direct 0.6 in full shade give
// 0.4, without shade 1. Otherwise a normal facing away from the camera is flipped, and with
// NORMAL_MAP tangent and bitangent flip too. Roughness stays at or above 0.05 and nv at or above
// 1e-4, which keeps the highlight's divisions finite. Each LIGHTn adds one term, and only the
// SHADOW_LIGHT index is dimmed by the map. Points outside the map count as lit; three blocked taps
// of nine give a shadow of 0.33. Shoulder takes 1.0 to about 0.93.
inline constexpr const char* kMeshFragment = R"(
#if defined(MAIN_TEXTURE) || defined(OCCLUSION_MAP) || defined(METAL_ROUGH_MAP) || defined(NORMAL_MAP) || defined(EMISSION_MAP)
#define USES_UV
#endif
precision highp float;
precision highp sampler2DShadow;
out vec4 oColor;
#if defined(LIT) || defined(SHADOW)
in vec3 vNormal;
#endif
#ifdef USES_UV
in vec2 vUv0;
in vec2 vUv1;
vec2 SlotUv(mat3 m, float set) { return (m * vec3(mix(vUv0, vUv1, set), 1.0)).xy; }
#endif
#ifndef CATCHER
in vec4 vColor;
uniform vec4 uColor;
#endif
#ifdef NORMAL_MAP
in vec4 vTangent;
uniform sampler2D uNormalTex;
uniform mat3 uNormalUv;
uniform float uNormalSet;
uniform float uNormalScale;
#endif
#ifdef MAIN_TEXTURE
uniform sampler2D uMainTex;
uniform mat3 uMainUv;  // each texture slot: a transform of its UV set (0 or 1)
uniform float uMainSet;
#endif
#ifdef OCCLUSION_MAP
uniform sampler2D uOcclusionTex;
uniform mat3 uOcclusionUv;
uniform float uOcclusionSet;
uniform float uOcclusionStrength;
#endif
#ifdef METAL_ROUGH_MAP
uniform sampler2D uMetalRoughTex;
uniform mat3 uMetalRoughUv;
uniform float uMetalRoughSet;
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
#ifdef CATCHER
// What lights the surface behind: the shade takes away the shadow light's share only.
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uShadeSun;
uniform vec3 uShadeDirection;
uniform vec3 uShadeSky;
#endif
#ifdef LIT
in vec3 vWorld;
uniform vec3 uAmbient;      // the sky's light from above
uniform vec3 uGroundLight;  // and the ground's, thrown back from below
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPosition;
uniform float uMetallic;
uniform float uRoughness;
#ifdef TRANSMISSION
uniform float uTransmission;
#endif
#endif
#ifdef SHADOW
in vec4 vLightPosition;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;

// 0 fully lit .. 1 fully shadowed: 3x3 PCF over the hardware-filtered map, the taps
// a texel and a half apart so that the edge softens over about a centimetre, as the sun's disc blurs it.
float ShadowAmount() {
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * (1.5 * uShadowTexel), p.z - uShadowBias));
  return 1.0 - lit / 9.0;
}
#endif

#ifdef LIT
const float PI = 3.14159265;

// As film takes a bright light: unchanged up to 0.8, then rolling off towards white, so that a
// white wall in a low sun keeps its colour instead of clipping to yellow.
vec3 Shoulder(vec3 c) {
  return mix(c, 0.8 + 0.2 * (1.0 - exp(-(c - 0.8) * 5.0)), step(0.8, c));
}

// The fifth power as products: a software rasteriser turns pow() into a log and an exp.
float Pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}

// GGX distribution with the height-correlated Smith visibility, times pi so that it sits beside
// a diffuse term that carries no 1/pi.
vec3 Specular(vec3 f0, float alpha, float nl, float nv, float nh, float vh) {
  float a2 = alpha * alpha;
  float k = nh * nh * (a2 - 1.0) + 1.0;
  float d = a2 / max(PI * k * k, 1e-6);
  float vis = 0.5 / max(nl * sqrt(nv * nv * (1.0 - a2) + a2) + nv * sqrt(nl * nl * (1.0 - a2) + a2), 1e-5);
  vec3 f = f0 + (1.0 - f0) * Pow5(1.0 - vh);
  return d * vis * f * PI;
}

// Light i's share, times how much of it the shadow leaves.
vec3 Light(int i, vec3 n, vec3 v, float nv, vec3 diffuse, vec3 f0, float alpha, float visible) {
  vec3 l = -uLightDirection[i];
  float nl = dot(n, l);
#ifdef TRANSMISSION
  // A fabric lit from its other side lets some of the light through, coloured by its dye.
  if (nl <= 0.0) return uLightColor[i] * diffuse * (uTransmission * -nl);
#else
  if (nl <= 0.0) return vec3(0.0);
#endif
#ifdef MATTE
  return uLightColor[i] * diffuse * nl * visible;
#else
  vec3 h = normalize(l + v);
  vec3 highlight = Specular(f0, alpha, nl, nv, max(dot(n, h), 0.0), max(dot(v, h), 0.0));
  return uLightColor[i] * (diffuse + highlight) * nl * visible;
#endif
}
#if defined(SHADOW) && defined(SHADOW_LIGHT)
#define VISIBLE(i) (i == SHADOW_LIGHT ? visible : 1.0)
#else
#define VISIBLE(i) 1.0
#endif
#endif

void main() {
#ifdef CATCHER
  // The side the camera sees; a side the sun does not reach has no shade to show.
  vec3 n = normalize(vNormal);
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  vec3 direct = uShadeSun * max(dot(n, -uShadeDirection), 0.0);
  float shade = ShadowAmount() * uShadowStrength;
  oColor = vec4((uShadeSky + direct * (1.0 - shade)) / max(uShadeSky + direct, vec3(1e-4)), 1.0);
#else
#ifdef MAIN_TEXTURE
  vec4 base = uColor * vColor * texture(uMainTex, SlotUv(uMainUv, uMainSet));
#else
  vec4 base = uColor * vColor;
#endif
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
#ifndef LIT
  oColor = vec4(base.rgb + emission, base.a);
#else
#ifdef OCCLUSION_MAP
  float occlusion = mix(1.0, texture(uOcclusionTex, SlotUv(uOcclusionUv, uOcclusionSet)).r, uOcclusionStrength);
#else
  float occlusion = 1.0;
#endif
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
  // A surface turned down sees the ground rather than the sky.
  vec3 hemisphere = mix(uAmbient, uGroundLight, max(-n.y, 0.0));
#ifdef MATTE
  vec3 color = diffuse * hemisphere * occlusion;
#else
  // The sky reflected: brighter above the horizon than below, sharper the smoother the surface.
  vec3 r = reflect(-v, n);
  vec3 sky = uAmbient * mix(0.55, 1.45, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
  vec3 fAmbient = f0 + (max(vec3(1.0 - roughness), f0) - f0) * Pow5(1.0 - nv);
  vec3 color = (diffuse * hemisphere + sky * fAmbient * (1.0 - 0.5 * roughness)) * occlusion;
#endif
#if defined(SHADOW) && defined(SHADOW_LIGHT)
  float visible = 1.0 - ShadowAmount() * uShadowStrength;
#endif
#ifdef LIGHT0
  color += Light(0, n, v, nv, diffuse, f0, alpha, VISIBLE(0));
#endif
#ifdef LIGHT1
  color += Light(1, n, v, nv, diffuse, f0, alpha, VISIBLE(1));
#endif
#ifdef LIGHT2
  color += Light(2, n, v, nv, diffuse, f0, alpha, VISIBLE(2));
#endif
#ifdef LIGHT3
  color += Light(3, n, v, nv, diffuse, f0, alpha, VISIBLE(3));
#endif
  oColor = vec4(Shoulder(color + emission), base.a);
#endif
#endif
}
)";

// Reads the position from location 0, as kMeshVertex does, so a mesh's vertex array set up for
// shading can be drawn for depth unchanged. ShadowMapPass::Draw sets uMvp to the light's
// view-projection times the model matrix. The mesh vertex shader later applies the same light
// matrix to the world position, and the lookup compares the two depths, so a change to the
// transform on one side must be made on the other or shadows drift off their casters. The normal
// offset belongs to the lookup alone: casters are drawn here at their true position.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

// The body is empty because depth is written by the fixed pipeline from the interpolated position,
// and the framebuffer of ShadowMapPass has no colour attachment and its draw buffer set to
// GL_NONE. The shader still has to exist, since an OpenGL ES program does not link without a
// fragment stage. Nothing is sampled or discarded, so the depth of whole triangles goes into the
// map, whatever the material's textures hold, and the driver is free to test depth before running
// any fragment. An output declared here would have nowhere to go.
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

// CAMERA_IMAGE is tested before COPY, and the sky is what remains when neither is defined. COPY
// truncates the pixel centre, 10.5 to 10, and fetches that texel unfiltered, so the picture must
// be at least as large as the target. The sky unprojects the near and far point of a pixel, each
// divided by its own w, and takes the direction between them. Below the horizon the ground colour
// is reached at dir.y = -1/6; at -0.1 the mix is 0.6. Both pow bases are kept from going negative,
// where GLSL leaves the result undefined.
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

// SPRITE_TEXTURE wins if both switches are set. Without a switch no sampler is declared and the
// vertex colour goes out as it is, the same result as multiplying by a white texture but without
// the fetch. Glyphs take only alpha from the atlas: a text alpha of 0.5 at a coverage of 0.5 gives
// 0.25, while the text's own colour stays whole at the edges. Colours are not premultiplied by
// alpha, so the blend function must use GL_SRC_ALPHA as its source factor, as both settings in
// SpritePass::DrawFlares do; a source factor of GL_ONE would draw bright fringes around glyphs.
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
