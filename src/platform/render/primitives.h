#pragma once
// Meshes the renderer, its tests and authored scene aids build from nothing.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/mesh.h"

namespace platform {

class LoadContext;

// Centred on the origin; each face has its own vertices, normals and a full 0..1 UV square.
std::shared_ptr<Mesh> MakeBoxMesh(const Vec3& size = Vec3(1.f));
// In the XZ plane, facing up, centred on the origin; UVs 0..1 over the whole plane.
std::shared_ptr<Mesh> MakePlaneMesh(const Vec2& size = Vec2(1.f));
// In the XY plane, facing -Z (towards a camera that looks along +Z), centred on the origin.
std::shared_ptr<Mesh> MakeQuadMesh(const Vec2& size = Vec2(1.f));
// Flat in the XZ plane, facing up, centred on the origin. A ring with inner radius 0 is a disc.
std::shared_ptr<Mesh> MakeRingMesh(float innerRadius, float outerRadius, int segments = 32);
// Standing on the XZ plane: from y = 0 to y = height, with caps.
std::shared_ptr<Mesh> MakeCylinderMesh(float radius, float height, int segments = 16);
// Centred on the origin, latitude and longitude bands.
std::shared_ptr<Mesh> MakeSphereMesh(float radius, int segments = 16);

// An authored primitive: {"primitive": "box" | "plane" | "quad" | "disc" | "ring" | "cylinder" |
// "sphere", "size": [..], "radius", "innerRadius", "height", "segments", "center": [x, y, z]}.
// Errors name the file and the field through the context.
std::shared_ptr<Mesh> MakePrimitiveMesh(const nlohmann::json& data, const LoadContext& ctx);

}  // namespace platform
