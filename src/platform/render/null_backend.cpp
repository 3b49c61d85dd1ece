/*
 * Records the size, clear colour and item counts of the latest frame instead of drawing it. Render
 * replaces the previous counts, and ReadPixels then fills a picture of that size with the clear
 * colour.
 */
#include "platform/render/null_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui_draw_list.h"

namespace platform {

void NullBackend::Render(const RenderFrame& f) {
  ++frames_;
  width_ = f.width;
  height_ = f.height;
  clear_ = f.clearColor;
  last_ = {};
  last_.catchers = f.catchers.size();
  last_.opaque = f.opaque.size();
  last_.lines = f.lines.size();
  last_.texts = f.texts.size();
  last_.lights = f.lights.size();
  last_.flares = f.flares.size();
  last_.uiItems = f.ui ? f.ui->items.size() : 0;
  last_.shadowCasters = static_cast<size_t>(
      std::count_if(f.opaque.begin(), f.opaque.end(), [](const MeshDraw& d) { return d.castShadows; }));
  last_.background = f.background != nullptr;
  last_.sky = f.sky != nullptr;
  last_.shadow = f.shadow.enabled;
  // Tells of the frame's transparent clear, not of its list of transparent items.
  last_.transparent = f.clearTransparent;
}

RgbImage NullBackend::ReadPixels() {
  RgbImage img(width_, height_);
  const auto byte = [](float v) {
    // 0.5 becomes 127.5 and rounds to 128; values outside 0..1 are clamped first.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  for (size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
    img.rgb[i] = byte(clear_.x);
    img.rgb[i + 1] = byte(clear_.y);
    img.rgb[i + 2] = byte(clear_.z);
  }
  return img;
}

}  // namespace platform
