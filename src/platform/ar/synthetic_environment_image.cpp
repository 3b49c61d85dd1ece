/*
 * Turns a yard description into a ready background draw: sky, light, a textured ground plane and
 * one scaled box mesh per block. The description comes from DefaultYard or FromYard; the
 * constructor then generates the textures and materials once, and Fill just copies the finished
 * draw. The mesh draws point at materials owned by materials_, so the image must outlive the use
 * of what Fill gave out.
 */
#include "platform/ar/synthetic_environment_image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ar/environment.h"
#include "platform/render/primitives.h"

namespace platform {

SyntheticEnvironment SyntheticEnvironment::DefaultYard(float frontZ, float width, float height) {
  SyntheticEnvironment e;
  Box house;
  house.size = Vec3(width, height, 8.f);
  // Half the depth is added so that the front wall, not the centre, lies at frontZ: with 4 the
  // centre is at z = 8.
  house.center = Vec3(0.f, height * 0.5f, frontZ + house.size.z * 0.5f);
  house.color = Vec4(0.93f, 0.90f, 0.84f, 1.f);
  e.boxes.push_back(house);
  // Copied from the house, so it keeps the facade flag and storey height.
  Box neighbour = house;
  neighbour.size = Vec3(8.f, height * 0.8f, 8.f);
  // For a 10 m wide house the neighbour spans x from 8 to 16, leaving a gap of 3 m, and its front
  // stands 2 m further back.
  neighbour.center = Vec3(width * 0.5f + 7.f, neighbour.size.y * 0.5f, frontZ + 6.f);
  neighbour.color = Vec4(0.80f, 0.72f, 0.62f, 1.f);
  e.boxes.push_back(neighbour);
  return e;
}

SyntheticEnvironment SyntheticEnvironment::FromYard(const Environment& yard) {
  SyntheticEnvironment e;
  e.groundCenter = yard.ground.center;
  e.groundSize = yard.ground.size;
  e.groundColor = yard.ground.color;
  for (const auto& s : yard.surfaces) {
    Box b;
    // At least 1 cm, so a surface level with the ground or below it still becomes a box with
    // volume, its top just above the ground.
    const float height = std::max(s.center.y - yard.ground.center.y, 0.01f);
    b.center = Vec3(s.center.x, yard.ground.center.y + height * 0.5f, s.center.z);
    // A surface's size.y is its extent along z, not its height.
    b.size = Vec3(s.size.x, height, s.size.y);
    b.yawDegrees = s.yaw;
    b.color = s.color;
    b.facade = false;
    e.boxes.push_back(b);
  }
  for (const auto& h : yard.house) {
    Box b;
    b.center = h.center;
    b.size = h.size;
    b.yawDegrees = h.yaw;
    b.color = h.color;
    b.facade = h.facade;
    e.boxes.push_back(b);
  }
  // The zenith is darker and the horizon paler than the yard's one sky colour: a channel of 0.5
  // becomes 0.4 and 0.725.
  e.skyZenith = Vec4(Vec3(yard.skyColor) * 0.8f, 1.f);
  e.skyHorizon = Vec4(glm::mix(Vec3(yard.skyColor), Vec3(1.f), 0.45f), 1.f);
  return e;
}

namespace {
uint8_t Byte(float v) {
  // Clamped first because a value over 255 would not fit the byte; 0.5 rounds to 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
void Put(Texture& t, int x, int y, const Vec3& c) {
  // Widened before multiplying, so a large texture does not overflow int.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
  t.rgba[i] = Byte(c.x);
  t.rgba[i + 1] = Byte(c.y);
  t.rgba[i + 2] = Byte(c.z);
  t.rgba[i + 3] = 255;
}
// Cheap deterministic noise in [0, 1).
float Hash(int x, int y) {
  // Unsigned arithmetic may wrap, which the mixing relies on; the same pixel gets the same value
  // in every run.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65536.f;
}
}  // namespace

std::shared_ptr<Texture> MakeFacadeTexture(int size) {
  auto t = std::make_shared<Texture>();
  t->name = "facade";
  t->width = t->height = size;
  t->rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampled at pixel centres, with v turned over: row 0 is the top of the tile, near v = 1.
      const float u = (static_cast<float>(x) + 0.5f) / s, v = 1.f - (static_cast<float>(y) + 0.5f) / s;
      Vec3 c = Vec3(1.f) * (0.94f + 0.06f * Hash(x, y));  // plaster, tinted by the material colour
      // Later tests paint over earlier ones, so the glass must lie inside the frame. On a tile 2.5
      // m by 3 m the window is 1.2 m wide and 1.56 m high.
      const bool frame = u > 0.26f && u < 0.74f && v > 0.30f && v < 0.82f;
      const bool glass = u > 0.29f && u < 0.71f && v > 0.33f && v < 0.79f;
      if (frame) c = Vec3(0.97f);
      if (glass) {
        // The bars cross at the middle of the glass; at 256 pixels each is about 6 wide.
        const bool bar = std::abs(u - 0.5f) < 0.012f || std::abs(v - 0.56f) < 0.012f;
        c = bar ? Vec3(0.95f) : Vec3(0.18f, 0.24f, 0.30f) + Vec3(0.15f) * (v - 0.33f);
      }
      if (v < 0.03f) c = Vec3(0.55f);  // storey band
      Put(*t, x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> MakeGroundTexture(int size) {
  auto t = std::make_shared<Texture>();
  t->name = "ground";
  t->width = t->height = size;
  t->rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) Put(*t, x, y, Vec3(0.85f + 0.3f * Hash(x, y)));
  return t;
}

SyntheticEnvironmentImage::SyntheticEnvironmentImage(SyntheticEnvironment environment)
    : env_(std::move(environment)) {
  draw_.drawSky = true;
  draw_.skyZenith = env_.skyZenith;
  draw_.skyHorizon = env_.skyHorizon;
  // The light direction needs a length above zero, or normalising it gives NaN.
  draw_.light = {glm::normalize(env_.lightDirection), env_.lightColor};
  draw_.ambient = env_.ambient;

  auto ground = std::make_unique<Material>();
  ground->name = "yard ground";
  ground->SetColor(env_.groundColor);
  // Lawn, render and glass of a camera picture: matte, no sheen of the lit shader's own.
  ground->SetFloat("_Glossiness", 0.f);
  ground->SetMainTexture(MakeGroundTexture());
  // One tile covers 2 m, so 80 m of ground repeats it 40 times.
  ground->mainTextureScale = env_.groundSize / 2.f;
  MeshDraw g;
  g.mesh = MakePlaneMesh(env_.groundSize);
  g.material = ground.get();
  g.model = glm::translate(Mat4(1.f), env_.groundCenter);
  g.castShadows = false;
  g.receiveShadows = false;
  draw_.geometry.push_back(g);
  // Moving the pointer leaves the material where it is, so the address already stored in the draw
  // holds, also when the vector grows.
  materials_.push_back(std::move(ground));

  const auto facade = MakeFacadeTexture();
  const auto box = MakeBoxMesh();
  for (const auto& b : env_.boxes) {
    auto m = std::make_unique<Material>();
    m->name = "yard box";
    m->SetColor(b.color);
    m->SetFloat("_Glossiness", 0.f);
    // Counts are rounded to whole tiles so that no window is cut: 10 m by 6 m gives 4 by 2, and a
    // narrow or low box still gets one.
    if (b.facade) {
      m->SetMainTexture(facade);
      // The box mesh spans one UV square per face: repeat once per 2.5 m across, once per storey.
      m->mainTextureScale = Vec2(std::max(1.f, std::round(b.size.x / 2.5f)),
                                 std::max(1.f, std::round(b.size.y / b.storeyHeight)));
    }
    MeshDraw d;
    d.mesh = box;
    d.material = m.get();
    // Read from the right: scaled along its own axes, turned, then moved. Scaling after the turn
    // would skew a turned box.
    d.model = glm::translate(Mat4(1.f), b.center) * glm::mat4_cast(math::AngleAxis(b.yawDegrees, math::kUp)) *
              glm::scale(Mat4(1.f), b.size);
    d.castShadows = false;
    d.receiveShadows = false;
    draw_.geometry.push_back(d);
    materials_.push_back(std::move(m));
  }
}

void SyntheticEnvironmentImage::Fill(const Camera&, BackgroundDraw& out) {
  out = draw_;
}

}  // namespace platform
