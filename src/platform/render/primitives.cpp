#include "platform/render/primitives.h"

namespace platform {

namespace {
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
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.submeshes[0].push_back(base + i);
}
}  // namespace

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

}  // namespace platform
