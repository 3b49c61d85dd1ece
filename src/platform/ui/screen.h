#pragma once
// The device's screen as the app sees it: size in pixels, the safe area and the device model.
// A run takes them from a device profile of content/ (devices/*.assets.json), optionally at
// another pixel size.
#include <string>

#include "platform/content/asset.h"
#include "platform/math/math.h"

namespace platform {

// A rectangle in pixels, origin at the lower left, y up.
struct PixelRect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
};

class DeviceProfile : public Asset {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;

  const std::string& deviceModel() const { return deviceModel_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const PixelRect& safeArea() const { return safeArea_; }

 private:
  std::string deviceModel_;
  int width_ = 0;
  int height_ = 0;
  PixelRect safeArea_;
};

class Screen {
 public:
  Screen() = default;
  Screen(int width, int height, std::string deviceModel = "Simulated");
  // The profile's screen; a size other than the profile's scales the safe area with it.
  static Screen FromProfile(const DeviceProfile& profile, int width = 0, int height = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
  const PixelRect& safeArea() const { return safeArea_; }
  const std::string& deviceModel() const { return deviceModel_; }
  void SetSafeArea(const PixelRect& r) { safeArea_ = r; }

 private:
  int width_ = 1080;
  int height_ = 1920;
  PixelRect safeArea_{0.f, 0.f, 1080.f, 1920.f};
  std::string deviceModel_ = "Simulated";
};

}  // namespace platform
