/*
 * Maps points between world, viewport and screen for a pinhole view, and derives rays, frustum
 * planes and GL matrices from the same node pose, field of view and lens shift. Screen conversions
 * go through the viewport ones, which add the shift on the way out and take it off on the way in.
 * Rays, planes and projection must treat the shift alike, or picking, culling and the drawn
 * picture drift apart.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/field_loader.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"

namespace platform {

// The host's list is handed this bare pointer, so Delist has to run before the camera is
// destroyed.
void Camera::Enlist(SceneHost& host) {
  host.List<Camera>().Add(this);
}
void Camera::Delist(SceneHost& host) {
  host.List<Camera>().Remove(this);
}

void Camera::Load(const nlohmann::json& j, LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
  // At 0 degrees the half-angle tangent is 0 and the projection would divide by it; towards 180 it
  // grows without bound.
  if (fieldOfView <= 0.f || fieldOfView >= 180.f) ctx.Fail("fieldOfView", "must lie between 0 and 180");
  if (pixelWidth <= 0) ctx.Fail("pixelWidth", "must be positive");
  if (pixelHeight <= 0) ctx.Fail("pixelHeight", "must be positive");
  if (nearClipPlane <= 0.f || farClipPlane <= nearClipPlane)
    ctx.Fail("nearClipPlane", "clip planes out of order");
}

namespace {
// Half the view's height at depth 1: 60 degrees gives tan 30, about 0.577.
float TanHalf(float fov) {
  return std::tan(fov * 0.5f * math::kDeg2Rad);
}
}  // namespace

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec3 c = glm::inverse(node()->rotation()) * (world - node()->position());
  const float t = TanHalf(fieldOfView);
  // A point in the camera's own plane would divide by zero, so the divisor keeps its sign and a
  // tiny size; the returned z is still the true depth.
  const float z = std::abs(c.z) < 1e-9f ? (c.z < 0.f ? -1e-9f : 1e-9f) : c.z;
  // With a 90 degree field, square aspect and no shift, camera-space (1, 0, 2) gives nx 0.5 and
  // viewport x 0.75. Behind the camera the negative z mirrors x and y, so callers must check the
  // sign of z.
  const float nx = c.x / (z * t * aspect());
  const float ny = c.y / (z * t);
  return {(nx + 1.f) * 0.5f + lensShift.x, (ny + 1.f) * 0.5f + lensShift.y, c.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& shifted) const {
  const Vec3 v(shifted.x - lensShift.x, shifted.y - lensShift.y, shifted.z);
  const float t = TanHalf(fieldOfView);
  // Multiplying by the depth undoes the perspective divide; at depth 0 any viewport point lands on
  // the camera's position.
  const Vec3 c((v.x * 2.f - 1.f) * t * aspect() * v.z, (v.y * 2.f - 1.f) * t * v.z, v.z);
  return node()->position() + node()->rotation() * c;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}
Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  return {s.x / static_cast<float>(pixelWidth), s.y / static_cast<float>(pixelHeight), s.z};
}
Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
  return ViewportToScreenPoint(WorldToViewportPoint(w));
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec2& shifted) const {
  const Vec2 v = shifted - lensShift;
  const float t = TanHalf(fieldOfView);
  const Vec3 c((v.x * 2.f - 1.f) * t * aspect(), (v.y * 2.f - 1.f) * t, 1.f);
  const Vec3 dir = glm::normalize(node()->rotation() * c);
  // c has z = 1, so scaling it by the near distance lands exactly on the near plane. Distances
  // along the ray therefore count from there, not from the camera.
  return {node()->position() + node()->rotation() * (c * nearClipPlane), dir};
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
  return ViewportPointToRay({s.x / static_cast<float>(pixelWidth), s.y / static_cast<float>(pixelHeight)});
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
  const float ty = TanHalf(fieldOfView), tx = ty * aspect();
  // The screen's edges in the unshifted view, in units of the half-width and half-height.
  const float left = -1.f - 2.f * lensShift.x, right = 1.f - 2.f * lensShift.x;
  // A shift of 0.25 moves a pair of edges from -1 and 1 to -1.5 and 0.5.
  const float bottom = -1.f - 2.f * lensShift.y, top = 1.f - 2.f * lensShift.y;
  // The side planes pass through the eye, hence distance 0. On the left edge x = left * tx * z,
  // where the dot product with (1, 0, -left * tx) is 0; further right it is positive, so inside.
  const std::array<Plane, 6> local{{{glm::normalize(Vec3(1.f, 0.f, -left * tx)), 0.f},
                                    {glm::normalize(Vec3(-1.f, 0.f, right * tx)), 0.f},
                                    {glm::normalize(Vec3(0.f, 1.f, -bottom * ty)), 0.f},
                                    {glm::normalize(Vec3(0.f, -1.f, top * ty)), 0.f},
                                    {Vec3(0.f, 0.f, 1.f), -nearClipPlane},
                                    {Vec3(0.f, 0.f, -1.f), farClipPlane}}};
  const Quat r = node()->rotation();
  const Vec3 p = node()->position();
  std::array<Plane, 6> out;
  for (size_t i = 0; i < 6; ++i) {
    const Vec3 n = r * local[i].normal;
    // Solves dot(n, r * c + p) + d = dot(local normal, c) + local distance for d.
    out[i] = {n, local[i].distance - glm::dot(n, p)};
  }
  return out;
}

bool Camera::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const auto& pl : planes) {
    // The box corner furthest along the inward normal: if even that is outside one plane, the
    // whole box is. A box near a frustum corner can still pass while out of view.
    const Vec3 positive = b.center + b.extents * glm::sign(pl.normal);
    if (pl.GetDistanceToPoint(positive) < 0.f) return false;
  }
  return true;
}

Mat4 Camera::ViewMatrixGL() const {
  // Unit scale, so a scaled node does not stretch the view.
  const Mat4 camToWorld = math::TRS(node()->position(), node()->rotation(), Vec3(1.f));
  return glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f)) * glm::inverse(camToWorld);
}

// After the divide by w the shift moves the picture by 2 * shift in a range of 2, which is the
// same viewport offset that WorldToViewportPoint adds.
Mat4 Camera::ProjectionMatrixGL() const {
  Mat4 p = glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
  // Clip x and y move by twice the shift times w (which is -z in view space).
  p[2][0] -= 2.f * lensShift.x;
  p[2][1] -= 2.f * lensShift.y;
  return p;
}

}  // namespace platform
