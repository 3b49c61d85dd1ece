#include "platform/render/image.h"

#include <algorithm>

namespace platform {

Vec3 RgbImage::Mean(int x0, int y0, int x1, int y1) const {
  x0 = std::clamp(x0, 0, width);
  x1 = std::clamp(x1, 0, width);
  y0 = std::clamp(y0, 0, height);
  y1 = std::clamp(y1, 0, height);
  Vec3 sum(0.f);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      sum += At(x, y);
      ++n;
    }
  return n ? sum / static_cast<float>(n) : Vec3(0.f);
}

float RgbImage::Luminance(int x0, int y0, int x1, int y1) const {
  const Vec3 m = Mean(x0, y0, x1, y1);
  return 0.2126f * m.x + 0.7152f * m.y + 0.0722f * m.z;
}

std::shared_ptr<Texture> RgbImage::ToTexture() const {
  auto t = std::make_shared<Texture>();
  t->name = "screenshot";
  t->width = width;
  t->height = height;
  t->SetWrap(TextureWrap::Clamp);
  t->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0, j = 0; i + 2 < rgb.size(); i += 3, j += 4) {
    t->rgba[j] = rgb[i];
    t->rgba[j + 1] = rgb[i + 1];
    t->rgba[j + 2] = rgb[i + 2];
    t->rgba[j + 3] = 255;
  }
  return t;
}

}  // namespace platform
