/*
 * Reads a device's screen data and builds the Screen from it. DeviceProfile::Load checks the size
 * before the safe area, whose default and bounds depend on it; FromProfile then rescales that area
 * to the size requested for the run.
 */
#include "platform/ui/screen.h"

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"

namespace platform {

void DeviceProfile::Load(const nlohmann::json& data, LoadContext& ctx) {
  deviceModel_ = ctx.Required<std::string>(data, "deviceModel");
  const auto size = ctx.Required<std::vector<int>>(data, "screen");
  if (size.size() != 2 || size[0] <= 0 || size[1] <= 0)
    ctx.Fail("screen", "expected [width, height] above 0");
  width_ = size[0];
  height_ = size[1];
  // Without a safeArea key the entire screen counts as safe.
  const auto safe = ctx.Optional<std::vector<float>>(
      data, "safeArea", {0.f, 0.f, static_cast<float>(width_), static_cast<float>(height_)});
  if (safe.size() != 4) ctx.Fail("safeArea", "expected [x, y, width, height]");
  safeArea_ = {safe[0], safe[1], safe[2], safe[3]};
  if (safeArea_.x < 0 || safeArea_.y < 0 || safeArea_.width < 0 || safeArea_.height < 0 ||
      safeArea_.x + safeArea_.width > width_ || safeArea_.y + safeArea_.height > height_)
    ctx.Fail("safeArea", "must lie inside the screen");
}

Screen::Screen(int width, int height, std::string deviceModel)
    : width_(width),
      height_(height),
      safeArea_{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)},
      deviceModel_(std::move(deviceModel)) {}

Screen Screen::FromProfile(const DeviceProfile& profile, int width, int height) {
  // Zero or less means the profile's own value, for each side separately.
  const int w = width > 0 ? width : profile.width();
  const int h = height > 0 ? height : profile.height();
  Screen s(w, h, profile.deviceModel());
  // The axes scale independently: a safe area at y 100 and 1800 high on a 2000 high profile
  // becomes y 50 and 900 high at height 1000.
  const float kx = static_cast<float>(w) / static_cast<float>(profile.width());
  const float ky = static_cast<float>(h) / static_cast<float>(profile.height());
  const PixelRect& a = profile.safeArea();
  s.safeArea_ = {a.x * kx, a.y * ky, a.width * kx, a.height * ky};
  return s;
}

}  // namespace platform
