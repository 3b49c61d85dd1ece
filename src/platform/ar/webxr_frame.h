#pragma once
// What the browser's WebXR session saw in one frame, as the page hands it over: poses still in
// WebXR's right-handed frame (y up, the viewer looking along -z), metres.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ar/ar_types.h"

namespace platform {

// An XRRigidTransform: position and orientation quaternion (x, y, z, w).
struct WebXrPose {
  float position[3] = {0.f, 0.f, 0.f};
  float orientation[4] = {0.f, 0.f, 0.f, 1.f};
};

// An XRPlane: its pose (the plane is the x-z plane of its space, y its normal) and its
// outline in that space.
struct WebXrPlane {
  uint32_t id = 0;  // the page's number for the plane, stable while the browser tracks it
  WebXrPose pose;
  std::vector<Vec2> polygon;  // (x, z) in the plane's space
  bool vertical = false;
};

struct WebXrFrame {
  std::optional<WebXrPose> viewer;           // none while the browser has lost tracking
  bool emulatedPosition = false;             // orientation only: the position is a guess
  std::optional<float> verticalFieldOfView;  // degrees, of the browser's view
  // The hit tests along the viewer's forward (the screen centre), nearest first; the pose's y
  // axis is the surface normal.
  std::vector<WebXrPose> hits;
  // The detected planes; none when the browser does not offer plane detection.
  std::optional<std::vector<WebXrPlane>> planes;
};

// The frame as the page writes it (JSON: viewer {p, q}, emulated, fov, hits [{p, q}], planes
// [{id, p, q, vertical, polygon [[x, z]]}]). Entries that are not finite or not complete are
// left out, and at most kMaxHits hits, kMaxPlanes planes of kMaxOutline points each are read;
// nothing when the text is no such frame.
inline constexpr size_t kMaxHits = 16;
inline constexpr size_t kMaxPlanes = 256;
inline constexpr size_t kMaxOutline = 512;
std::optional<WebXrFrame> ParseWebXrFrame(std::string_view json);

// WebXR's right-handed frame into the scene's left-handed one: the z axis is mirrored.
Pose FromWebXr(const WebXrPose& pose);

}  // namespace platform
