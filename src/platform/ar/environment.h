#pragma once
// A synthetic yard for the simulated AR tracker and for drawing the camera image: the ground,
// raised surfaces (terrace, steps), the house as boxes with one facade, the place on earth,
// where true north lies, and the phone's start pose. Read from content/environments/<name>.json.
//
// Frame: Y up, left-handed (X right, Z forward), metres; yaw in degrees about +Y, turning +Z
// towards +X.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ar/simulated_tracking_settings.h"
#include "platform/math/math.h"

namespace platform {

// A horizontal rectangle that the tracker can find. `center.y` is its height; a raised surface
// is solid from the ground up to that height (so its sides hide what lies behind them).
struct EnvironmentSurface {
  std::string name;
  Vec3 center{0.f};
  Vec2 size{1.f, 1.f};  // along its own x and z
  float yaw = 0.f;
  Vec4 color{0.5f, 0.5f, 0.5f, 1.f};
  Quat rotation() const { return math::AngleAxis(yaw, math::kUp); }
};

// A solid box of the house (walls, roof, annex); exactly one is the facade.
struct EnvironmentBox {
  std::string name;
  Vec3 center{0.f};
  Vec3 size{1.f};
  float yaw = 0.f;
  Vec4 color{0.8f, 0.8f, 0.8f, 1.f};
  bool facade = false;
  Quat rotation() const { return math::AngleAxis(yaw, math::kUp); }
};

struct EnvironmentPlace {
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive
};

struct EnvironmentPose {
  Vec3 position{0.f, 1.5f, 0.f};
  Vec3 eulerAngles{0.f};  // pitch, yaw, roll in degrees
  Quat rotation() const { return math::FromEuler(eulerAngles); }
};

struct Environment {
  std::string name;
  EnvironmentPlace place;
  float northYaw = 0.f;  // yaw of true north in the scene; 0: north is +Z
  EnvironmentPose startPose;
  EnvironmentSurface ground;
  std::vector<EnvironmentSurface> surfaces;
  std::vector<EnvironmentBox> house;
  Vec4 skyColor{0.62f, 0.76f, 0.92f, 1.f};
  SimulatedTrackingSettings tracking;

  const EnvironmentBox& facade() const;
  // Unit vector pointing to true north on the ground plane.
  Vec3 northDirection() const { return math::AngleAxis(northYaw, math::kUp) * math::kForward; }
  // Every trackable horizontal surface, the ground first.
  std::vector<const EnvironmentSurface*> AllSurfaces() const;

  // Throws ContentError naming the file and the field on a missing or wrong field.
  static Environment Load(const std::filesystem::path& file);
  static Environment FromJson(const nlohmann::json& data, const std::string& file);
};

}  // namespace platform
