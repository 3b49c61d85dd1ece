#pragma once
// Meshes the renderer and its tests build from nothing: a box, a plane and a quad.
#include <memory>

#include "platform/render/mesh.h"

namespace platform {

// Centred on the origin; each face has its own vertices, normals and a full 0..1 UV square.
std::shared_ptr<Mesh> MakeBoxMesh(const Vec3& size = Vec3(1.f));
// In the XZ plane, facing up, centred on the origin; UVs 0..1 over the whole plane.
std::shared_ptr<Mesh> MakePlaneMesh(const Vec2& size = Vec2(1.f));
// In the XY plane, facing -Z (towards a camera that looks along +Z), centred on the origin.
std::shared_ptr<Mesh> MakeQuadMesh(const Vec2& size = Vec2(1.f));

}  // namespace platform
