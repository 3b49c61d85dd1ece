/*
 * Builds simple shapes as meshes with positions, normals and one UV set, either directly from
 * numbers or from authored JSON. Flat-sided shapes are put together from quads by AddFace, round
 * ones from AddVertex and AddTriangle around points given by OnCircle or by angles; all triangles
 * go into submesh 0. MakePrimitiveMesh checks the authored fields, picks the builder by kind and
 * finally shifts the result. The builders themselves only raise a segment count that is too low,
 * so direct callers must pass sensible radii.
 */
#include "platform/render/primitives.h"

#include <cmath>

#include "platform/content/load_context.h"

namespace platform {

namespace {
// c is the middle of the face, and u and v reach from there to its edges, so they are half the
// side lengths. The normal is stored as given and is not derived from u and v.
void AddFace(Mesh& m, const Vec3& c, const Vec3& u, const Vec3& v, const Vec3& n) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  const Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
  const Vec2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[i]);
  }
  if (m.submeshes.empty()) m.submeshes.emplace_back();
  // Indices are offset by the vertices already present: the second face of a box has base 4 and
  // adds 4, 5, 6, 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.submeshes[0].push_back(base + i);
}

uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  if (m.submeshes.empty()) m.submeshes.emplace_back();
  m.submeshes[0].insert(m.submeshes[0].end(), {a, b, c});
}

constexpr float kTau = 6.28318530718f;

// The angle runs from +x towards +z: with 4 segments, i = 1 lies at (0, y, radius). Passing i ==
// segments comes back to the start, up to rounding, which is how callers close the circle.
Vec3 OnCircle(float radius, int i, int segments, float y = 0.f) {
  const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}
}  // namespace

// Corners are not shared between faces, so each keeps its flat normal: 6 faces give 24 vertices
// and 12 triangles.
std::shared_ptr<Mesh> MakeBoxMesh(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const Vec3 h = size * 0.5f;
  const Vec3 x(h.x, 0.f, 0.f), y(0.f, h.y, 0.f), z(0.f, 0.f, h.z);
  // u runs to the viewer's right and v up when the face is seen from outside.
  AddFace(*m, -z, x, y, Vec3(0.f, 0.f, -1.f));
  AddFace(*m, z, -x, y, Vec3(0.f, 0.f, 1.f));
  AddFace(*m, -x, -z, y, Vec3(-1.f, 0.f, 0.f));
  AddFace(*m, x, z, y, Vec3(1.f, 0.f, 0.f));
  AddFace(*m, y, x, z, Vec3(0.f, 1.f, 0.f));
  AddFace(*m, -y, x, -z, Vec3(0.f, -1.f, 0.f));
  return m;
}

std::shared_ptr<Mesh> MakePlaneMesh(const Vec2& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  AddFace(*m, Vec3(0.f), Vec3(size.x * 0.5f, 0.f, 0.f), Vec3(0.f, 0.f, size.y * 0.5f), Vec3(0.f, 1.f, 0.f));
  return m;
}

std::shared_ptr<Mesh> MakeQuadMesh(const Vec2& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  AddFace(*m, Vec3(0.f), Vec3(size.x * 0.5f, 0.f, 0.f), Vec3(0.f, size.y * 0.5f, 0.f), Vec3(0.f, 0.f, -1.f));
  return m;
}

std::shared_ptr<Mesh> MakeRingMesh(float innerRadius, float outerRadius, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = innerRadius > 0.f ? "Ring" : "Disc";
  segments = std::max(segments, 3);
  const Vec3 up(0.f, 1.f, 0.f);
  // Projects the picture flat from above, with the outer circle touching its edges. For outer
  // radius 0.5, x = 0.5 maps to u = 1 and x = 0.4 to u = 0.9. The outer radius is a divisor and
  // must not be 0.
  const auto uv = [&](const Vec3& p) {
    return Vec2(p.x / outerRadius * 0.5f + 0.5f, p.z / outerRadius * 0.5f + 0.5f);
  };
  if (innerRadius <= 0.f) {
    const uint32_t c = AddVertex(*m, Vec3(0.f), up, Vec2(0.5f));
    for (int i = 0; i < segments; ++i) {
      const Vec3 a = OnCircle(outerRadius, i, segments), b = OnCircle(outerRadius, i + 1, segments);
      // C++ leaves open which of the two AddVertex calls runs first, so the storage order may
      // vary; the returned indices keep the triangle itself the same.
      AddTriangle(*m, c, AddVertex(*m, b, up, uv(b)), AddVertex(*m, a, up, uv(a)));
    }
    return m;
  }
  for (int i = 0; i < segments; ++i) {
    const Vec3 ia = OnCircle(innerRadius, i, segments), ib = OnCircle(innerRadius, i + 1, segments);
    const Vec3 oa = OnCircle(outerRadius, i, segments), ob = OnCircle(outerRadius, i + 1, segments);
    const uint32_t v0 = AddVertex(*m, ia, up, uv(ia)), v1 = AddVertex(*m, ib, up, uv(ib));
    const uint32_t v2 = AddVertex(*m, ob, up, uv(ob)), v3 = AddVertex(*m, oa, up, uv(oa));
    AddTriangle(*m, v0, v1, v2);
    AddTriangle(*m, v0, v2, v3);
  }
  return m;
}

// Every segment adds its own 4 side and 6 cap vertices, because sides and caps need different
// normals at the same points: 16 segments make 160 vertices.
std::shared_ptr<Mesh> MakeCylinderMesh(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  segments = std::max(segments, 3);
  for (int i = 0; i < segments; ++i) {
    const Vec3 a = OnCircle(radius, i, segments), b = OnCircle(radius, i + 1, segments);
    // The points lie at y = 0, so these normals are horizontal, and neighbouring segments agree on
    // them, which shades the side smoothly. A radius of 0 would leave nothing to normalise.
    const Vec3 na = glm::normalize(a), nb = glm::normalize(b);
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    // Reaches 1 on the last segment instead of wrapping to 0, so the texture does not run
    // backwards across the seam.
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 top(0.f, height, 0.f);
    const uint32_t v0 = AddVertex(*m, a, na, {u0, 0.f}), v1 = AddVertex(*m, b, nb, {u1, 0.f});
    const uint32_t v2 = AddVertex(*m, b + top, nb, {u1, 1.f}), v3 = AddVertex(*m, a + top, na, {u0, 1.f});
    AddTriangle(*m, v0, v2, v1);
    AddTriangle(*m, v0, v3, v2);
    const uint32_t tc = AddVertex(*m, top, {0.f, 1.f, 0.f}, Vec2(0.5f));
    AddTriangle(*m, tc, AddVertex(*m, b + top, {0.f, 1.f, 0.f}, {u1, 1.f}),
                AddVertex(*m, a + top, {0.f, 1.f, 0.f}, {u0, 1.f}));
    const uint32_t bc = AddVertex(*m, Vec3(0.f), {0.f, -1.f, 0.f}, Vec2(0.5f));
    AddTriangle(*m, bc, AddVertex(*m, a, {0.f, -1.f, 0.f}, {u0, 0.f}),
                AddVertex(*m, b, {0.f, -1.f, 0.f}, {u1, 0.f}));
  }
  return m;
}

std::shared_ptr<Mesh> MakeSphereMesh(float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  segments = std::max(segments, 4);
  // Half as many bands as segments, since latitude covers half a turn: 16 segments give 8 rings
  // and 9 * 17 = 153 vertices.
  const int rings = std::max(segments / 2, 2);
  for (int r = 0; r <= rings; ++r) {
    const float lat = kTau * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
    // The extra column at s == segments repeats the first one's positions with u = 1 for the
    // texture seam.
    for (int s = 0; s <= segments; ++s) {
      const float lon = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
      AddVertex(*m, n * radius, n,
                {static_cast<float>(s) / static_cast<float>(segments), 1.f - static_cast<float>(r) / rings});
    }
  }
  // Must match the order of the loops above, row by row with segments + 1 vertices each: for 16
  // segments, at(1, 0) is 17.
  const auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // In the first and last band one triangle of each pair has two corners on the pole and so
      // covers practically no area.
      AddTriangle(*m, at(r, s), at(r, s + 1), at(r + 1, s + 1));
      AddTriangle(*m, at(r, s), at(r + 1, s + 1), at(r + 1, s));
    }
  return m;
}

std::shared_ptr<Mesh> MakePrimitiveMesh(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("mesh", "expected an object with a \"primitive\"");
  const std::string kind = ctx.Required<std::string>(j, "primitive");
  const auto positive = [&](const char* field, float fallback) {
    const float v = ctx.Optional<float>(j, field, fallback);
    // Written as !(v > 0) so that NaN, which fails every comparison, is refused too.
    if (!(v > 0.f) || !std::isfinite(v)) ctx.Fail(std::string("mesh.") + field, "must be greater than 0");
    return v;
  };
  const int segments = ctx.Optional<int>(j, "segments", kind == "cylinder" || kind == "sphere" ? 16 : 32);
  // Checked for every kind, even those that take no segments. A sphere accepts 3 here, but its
  // builder raises that to 4.
  if (segments < 3 || segments > 256) ctx.Fail("mesh.segments", "must lie in 3 to 256");
  std::shared_ptr<Mesh> m;
  if (kind == "box") {
    m = MakeBoxMesh(ctx.OptionalVec3(j, "size", Vec3(1.f)));
  } else if (kind == "plane") {
    m = MakePlaneMesh(ctx.OptionalVec2(j, "size", Vec2(1.f)));
  } else if (kind == "quad") {
    m = MakeQuadMesh(ctx.OptionalVec2(j, "size", Vec2(1.f)));
  } else if (kind == "disc") {
    m = MakeRingMesh(0.f, positive("radius", 0.5f), segments);
  } else if (kind == "ring") {
    const float outer = positive("radius", 0.5f);
    // Without an authored value the hole follows the radius: radius 2 gives 1.6. An authored 0 is
    // refused, as a full circle is the "disc" kind.
    const float inner = positive("innerRadius", outer * 0.8f);
    if (inner >= outer) ctx.Fail("mesh.innerRadius", "must be smaller than the radius");
    m = MakeRingMesh(inner, outer, segments);
  } else if (kind == "cylinder") {
    m = MakeCylinderMesh(positive("radius", 0.5f), positive("height", 1.f), segments);
  } else if (kind == "sphere") {
    m = MakeSphereMesh(positive("radius", 0.5f), segments);
  } else {
    // The code below relies on Fail not returning, since m is still null here.
    ctx.Fail("mesh.primitive",
             "unknown primitive '" + kind + "' (box, plane, quad, disc, ring, cylinder, sphere)");
  }
  // Shifts what the builder made, so a cylinder's base, not its middle, lands on center: height 2
  // with center y = -1 spans -1 to 1. Normals and UVs do not change under a shift.
  const Vec3 center = ctx.OptionalVec3(j, "center", Vec3(0.f));
  if (center != Vec3(0.f))
    for (auto& p : m->positions) p += center;
  return m;
}

}  // namespace platform
