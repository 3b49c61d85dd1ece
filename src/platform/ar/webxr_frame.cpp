/*
 * Reads the page's JSON for one frame into plain structs and converts poses to the scene's frame.
 * ParseWebXrFrame checks each part by itself through PoseOf, PlaneOf and Numbers, so a bad entry
 * costs only that entry, not the frame. The parsed poses stay in WebXR's axes until FromWebXr is
 * applied.
 */
#include "platform/ar/webxr_frame.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
using Json = nlohmann::json;

bool Numbers(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    // Checked after narrowing, because a number that is finite as a double can be infinite as a
    // float. On failure out may be partly written, so callers discard it.
    out[i] = j[i].get<float>();
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

std::optional<WebXrPose> PoseOf(const Json& j) {
  WebXrPose p;
  if (!j.is_object() || !j.contains("p") || !j.contains("q") || !Numbers(j["p"], p.position, 3) ||
      !Numbers(j["q"], p.orientation, 4))
    return std::nullopt;
  return p;
}

std::optional<WebXrPlane> PlaneOf(const Json& j) {
  const auto pose = PoseOf(j);
  // A plane's p and q sit beside its id. An outline over the limit drops the whole plane rather
  // than being cut short.
  if (!pose || !j.contains("id") || !j["id"].is_number_unsigned() || !j.contains("polygon") ||
      !j["polygon"].is_array() || j["polygon"].size() > kMaxOutline)
    return std::nullopt;
  WebXrPlane plane;
  plane.id = j["id"].get<uint32_t>();
  plane.pose = *pose;
  plane.vertical = j.value("vertical", false);
  for (const Json& v : j["polygon"]) {
    float xz[2];
    // One bad point drops the plane, since the rest would give a wrong outline.
    if (!Numbers(v, xz, 2)) return std::nullopt;
    plane.polygon.emplace_back(xz[0], xz[1]);
  }
  return plane;
}
}  // namespace

std::optional<WebXrFrame> ParseWebXrFrame(std::string_view text) {
  // The false turns exceptions off: broken text gives a discarded value, tested next.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  WebXrFrame f;
  if (j.contains("viewer")) f.viewer = PoseOf(j["viewer"]);
  if (j.contains("emulated") && j["emulated"].is_boolean()) f.emulatedPosition = j["emulated"].get<bool>();
  if (j.contains("fov") && j["fov"].is_number()) {
    const float fov = j["fov"].get<float>();
    // A value outside 1 to 179 degrees leaves the field empty.
    if (std::isfinite(fov) && fov > 1.f && fov < 179.f) f.verticalFieldOfView = fov;
  }
  if (j.contains("hits") && j["hits"].is_array())
    for (const Json& h : j["hits"]) {
      // The limit counts accepted hits; malformed ones are skipped without using it up.
      if (f.hits.size() == kMaxHits) break;
      if (auto p = PoseOf(h)) f.hits.push_back(*p);
    }
  if (j.contains("planes") && j["planes"].is_array()) {
    // Set before reading, so an empty list, meaning no planes seen, stays distinct from no plane
    // detection.
    f.planes.emplace();
    for (const Json& p : j["planes"]) {
      if (f.planes->size() == kMaxPlanes) break;
      if (auto plane = PlaneOf(p)) f.planes->push_back(std::move(*plane));
    }
  }
  return f;
}

Pose FromWebXr(const WebXrPose& p) {
  Pose out;
  out.position = {p.position[0], p.position[1], -p.position[2]};
  // Mirroring z turns a rotation (x, y, z, w) into (-x, -y, z, w); glm takes w first.
  Quat q(p.orientation[3], -p.orientation[0], -p.orientation[1], p.orientation[2]);
  // Normalised here because the parser checks only that the numbers are finite; a rotation of near
  // zero length becomes the identity.
  const float len = glm::length(q);
  out.rotation = len > 1e-6f && std::isfinite(len) ? q / len : math::Identity();
  return out;
}

}  // namespace platform
