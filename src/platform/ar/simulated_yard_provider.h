#pragma once
// The AR tracker of the simulated yard. The phone's pose is set from outside (the session
// driver, tests); the tracker reports it as the camera pose and finds the environment's
// surfaces the way a real tracker does: a surface is found only after it has been in view for
// about a second, is reported small at first, grows while it is seen, is updated every few
// frames with a height error that settles, and feature points appear on what is in view.
// Everything random comes from the seed, so runs repeat exactly.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ar/ar_provider.h"
#include "platform/ar/environment.h"
#include "platform/math/geometry.h"

namespace platform {

class SimulatedYardProvider : public ARProvider {
 public:
  explicit SimulatedYardProvider(Environment environment);
  static std::unique_ptr<SimulatedYardProvider> FromFile(const std::filesystem::path& file);

  const Environment& environment() const { return env_; }
  // Errors, growth and timing apply from the next frame; the seed and detectVertical from the
  // next Reset.
  SimulatedTrackingSettings& settings() { return settings_; }

  // The phone in the user's hand.
  void SetDevicePose(const Pose& pose);
  const Pose& devicePose() const { return device_; }
  // Holds the phone at a position, aimed at a point.
  void AimAt(const Vec3& position, const Vec3& target);

  // What the camera would see along a ray within range: distance and, when it is a trackable
  // surface, its index in surfaces() (else -1). False when nothing is hit.
  struct Sight {
    float distance = 0.f;
    int surface = -1;
    Vec3 point{0.f};
  };
  bool Look(const Ray& ray, Sight& sight) const;

  // The trackable surfaces: the environment's horizontal surfaces (ground first), then the
  // facade's front when vertical planes are detected.
  struct Surface {
    std::string name;
    Vec3 center{0.f};
    Quat rotation = math::Identity();  // up is the normal
    Vec2 half{0.f};                    // along the local x and z
    bool vertical = false;
    float solidBottom = 0.f;  // raised surfaces are solid down to here
    bool solid = false;
  };
  const std::vector<Surface>& surfaces() const { return surfaces_; }

  // ARProvider
  void Start() override { running_ = true; }
  void Stop() override { running_ = false; }
  bool running() const override { return running_; }
  void Reset() override;
  void Update(float deltaTime, const ARViewParams& view) override;
  TrackingState trackingState() const override {
    return running_ ? TrackingState::Tracking : TrackingState::None;
  }
  Pose cameraPose() const override { return device_; }
  const PlaneChanges& TakePlaneChanges() override;
  const PointCloudData& pointCloud() const override { return points_; }

 private:
  struct Track {
    float seen = 0.f;         // seconds in view
    float detectAfter = 1.f;  // seconds in view needed
    bool found = false;
    TrackableId id;
    Vec2 rectCenter{0.f};  // local x, z
    Vec2 rectHalf{0.f};
    float age = 0.f;
    float error = 0.f;  // along the normal
    int framesSinceUpdate = 0;
    bool grew = false;
  };
  uint64_t NextRandom();
  float Uniform(float lo, float hi);
  TrackableId NewId();
  void BuildSurfaces();
  void ResetTracks();
  BoundedPlane Report(size_t i) const;
  static float TanHalfFieldOfView(const ARViewParams& view);
  // The sight line through (u, v) of the image; t: TanHalfFieldOfView(view).
  Ray ViewRay(const ARViewParams& view, float t, float u, float v) const;
  float ErrorAmplitude(float age) const;

  Environment env_;
  SimulatedTrackingSettings settings_;
  std::vector<Surface> surfaces_;
  std::vector<OrientedBox> occluders_;  // house boxes
  int facadeBox_ = -1;
  std::vector<Track> tracks_;
  // Sight lines of this frame on each surface and the sum of where they met it (kept storage).
  std::vector<int> hitsOn_;
  std::vector<Vec2> hitSum_;
  // The phone's pose, view and range the grid above was cast for.
  Pose gridPose_;
  ARViewParams gridView_;
  float gridRange_ = 0.f;
  bool gridValid_ = false;
  Pose device_;
  bool running_ = false;
  uint64_t rng_ = 0;
  uint64_t nextPointId_ = 1;
  PlaneChanges changes_;
  PlaneChanges taken_;  // what the last TakePlaneChanges handed out
  PointCloudData points_;
};

}  // namespace platform
