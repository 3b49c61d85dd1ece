#pragma once
// A pinhole camera on its node: vertical field of view, screen size in pixels, projections
// between world, viewport ([0,1] from the lower left, z = metres along the view; negative behind
// the camera) and screen pixels, rays, and the view frustum.
#include <array>
#include <cstdint>

#include "platform/math/geometry.h"
#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 500.f;
  int pixelWidth = 1080;
  int pixelHeight = 1920;
  uint32_t cullingMask = 0xFFFFFFFFu;
  Vec4 backgroundColor{0.f, 0.f, 0.f, 1.f};
  // Moves the view's centre across the screen by this fraction of it (the camera image and the
  // scene together): a panel over part of the screen leaves the view centred in the rest.
  Vec2 lensShift{0.f};

  float aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.f;
  }
  template <typename V>
  void Fields(V& v) {
    v.Optional("fieldOfView", fieldOfView);
    v.Optional("nearClipPlane", nearClipPlane);
    v.Optional("farClipPlane", farClipPlane);
    v.Optional("pixelWidth", pixelWidth);
    v.Optional("pixelHeight", pixelHeight);
  }
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // The ray from the near plane through a viewport or screen point.
  Ray ViewportPointToRay(const Vec2& viewport) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  // Left, right, bottom, top, near, far; normals point inwards.
  std::array<Plane, 6> FrustumPlanes() const;
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

  // For GL backends: view (camera looks down -Z) and projection matrices.
  Mat4 ViewMatrixGL() const;
  Mat4 ProjectionMatrixGL() const;
};

}  // namespace platform
