/*
 * Scales upright RGBA pixels to the size they are drawn at. FitPhoto settles size, scale and crop
 * from the target, and ResamplePixels averages the covered pixels along each axis with weights
 * from MakeTaps; PhotoFromPixels checks its input and runs the two in that order. OrientPixels
 * belongs before them, since the fit counts in upright pixels. No state is shared: everything
 * passes through arguments and results, and bad sizes end in a PhotoError.
 */
#include "platform/photo/photo.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform {

namespace {

constexpr int kMaxDrawnSide = 8192;

// Zero passes, because in a PhotoTarget it means that the side is not given.
void CheckSide(int v, const char* what) {
  if (v < 0 || v > kMaxDrawnSide)
    throw PhotoError(
        fmt::format("a picture {} of {} pixels cannot be drawn (1 to {})", what, v, kMaxDrawnSide));
}

// For each drawn pixel along one side: the buffer pixels it covers and their shares.
struct Taps {
  // Holds one entry more than there are drawn pixels, so the taps of pixel i run from first[i] up
  // to, but not including, first[i + 1].
  std::vector<int> first;  // per drawn pixel: index of its first tap
  std::vector<int> index;  // buffer pixel of each tap
  std::vector<float> weight;
};

// Drawn pixel i covers the buffer from start + i * step over a length of step, and each buffer
// pixel weighs as much as the span overlaps it. Drawing 3 pixels as 2 gives a step of 1.5: the
// first span, 0 to 1.5, overlaps pixel 0 by 1 and pixel 1 by 0.5, which become 2/3 and 1/3.
Taps MakeTaps(int drawn, int buffer, double start, double step) {
  Taps t;
  t.first.reserve(static_cast<size_t>(drawn) + 1);
  for (int i = 0; i < drawn; ++i) {
    t.first.push_back(static_cast<int>(t.index.size()));
    const double a = start + i * step, b = a + step;
    double sum = 0.0;
    const size_t from = t.weight.size();
    for (int j = static_cast<int>(std::floor(a)); j < static_cast<int>(std::ceil(b)); ++j) {
      const double w = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
      if (w <= 0.0) continue;
      // Rounding can carry a span slightly past an edge; the edge pixel then stands in, so the
      // index stays inside the buffer.
      t.index.push_back(std::clamp(j, 0, buffer - 1));
      t.weight.push_back(static_cast<float>(w));
      sum += w;
    }
    if (t.weight.size() == from) {  // a span thinner than rounding: the nearest pixel
      t.index.push_back(std::clamp(static_cast<int>(a), 0, buffer - 1));
      t.weight.push_back(1.f);
      sum = 1.0;
    }
    // The shares of one drawn pixel now add up to 1, which keeps an even colour at its brightness.
    for (size_t k = from; k < t.weight.size(); ++k) t.weight[k] = static_cast<float>(t.weight[k] / sum);
  }
  t.first.push_back(static_cast<int>(t.index.size()));
  return t;
}

}  // namespace

PhotoFit FitPhoto(int sw, int sh, const PhotoTarget& target) {
  if (sw <= 0 || sh <= 0) throw PhotoError(fmt::format("a photo of {} x {} pixels holds nothing", sw, sh));
  CheckSide(target.width, "width");
  CheckSide(target.height, "height");
  if (target.maxLongSide <= 0 || target.maxLongSide > kMaxDrawnSide)
    throw PhotoError(
        fmt::format("a long side of {} pixels cannot be drawn (1 to {})", target.maxLongSide, kMaxDrawnSide));
  PhotoFit fit;
  // At least one pixel remains: a 10000 x 2 photo drawn 1000 wide would be 0.2 high, which rounds
  // to 0 and is raised to 1.
  const auto side = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxDrawnSide); };
  if (target.width > 0 && target.height > 0) {
    fit.width = target.width;
    fit.height = target.height;
    // The larger ratio makes the photo cover both sides, and the excess is cropped evenly. For
    // 4000 x 3000 drawn at 1000 x 1000 the ratios are 1/4 and 1/3; at 1/3 the target spans 3000
    // source pixels, so cropX is 500 and cropY 0.
    fit.scale = std::max(static_cast<double>(target.width) / sw, static_cast<double>(target.height) / sh);
    fit.cropX = (sw - target.width / fit.scale) * 0.5;
    fit.cropY = (sh - target.height / fit.scale) * 0.5;
  } else if (target.width > 0) {
    fit.width = target.width;
    fit.scale = static_cast<double>(target.width) / sw;
    fit.height = side(sh * fit.scale);
  } else if (target.height > 0) {
    fit.height = target.height;
    fit.scale = static_cast<double>(target.height) / sh;
    fit.width = side(sw * fit.scale);
  } else {
    // The limit of 1.0 keeps a small photo at its own size. 4000 x 3000 with a long side of 2048
    // gets scale 0.512 and becomes 2048 x 1536.
    fit.scale = std::min(1.0, static_cast<double>(target.maxLongSide) / std::max(sw, sh));
    fit.width = side(sw * fit.scale);
    fit.height = side(sh * fit.scale);
  }
  return fit;
}

std::vector<uint8_t> OrientPixels(const std::vector<uint8_t>& rgba, int w, int h, int orientation, int& uw,
                                  int& uh) {
  if (orientation < 1 || orientation > 8) orientation = 1;
  const bool swap = orientation >= 5;
  uw = swap ? h : w;
  uh = swap ? w : h;
  if (orientation == 1) return rgba;
  std::vector<uint8_t> out(rgba.size());
  // Each pixel is moved as one 32-bit word, so its four channels stay together.
  const auto* src = reinterpret_cast<const uint32_t*>(rgba.data());
  auto* dst = reinterpret_cast<uint32_t*>(out.data());
  for (int y = 0; y < uh; ++y)
    for (int x = 0; x < uw; ++x) {
      // The loops run over the upright picture and look up the stored pixel for each place. With
      // orientation 6, upright (0, 0) comes from stored (0, h - 1), the bottom left corner.
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
        default:
          break;
      }
      dst[static_cast<size_t>(y) * static_cast<size_t>(uw) + static_cast<size_t>(x)] =
          src[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
    }
  return out;
}

std::vector<uint8_t> ResamplePixels(const std::vector<uint8_t>& rgba, int w, int h, const PhotoFit& fit,
                                    double bufferPerSource) {
  // Buffer pixels per drawn pixel, and where the first drawn pixel starts in the buffer.
  const double per = bufferPerSource / fit.scale;
  // The crop is in source pixels but the taps are in buffer pixels. With a buffer at half size and
  // a scale of 0.25, a crop of 500 starts at 250 and each drawn pixel covers 2 buffer pixels.
  const Taps across = MakeTaps(fit.width, w, fit.cropX * bufferPerSource, per);
  const Taps down = MakeTaps(fit.height, h, fit.cropY * bufferPerSource, per);
  if (fit.width == w && fit.height == h && std::abs(per - 1.0) < 1e-9 && fit.cropX == 0.0 && fit.cropY == 0.0)
    return rgba;
  // Rows first into floats, then columns.
  std::vector<float> rows(static_cast<size_t>(fit.width) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    float* o = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(fit.width) * 4;
    for (int x = 0; x < fit.width; ++x, o += 4) {
      float r = 0.f, g = 0.f, b = 0.f;
      for (int k = across.first[static_cast<size_t>(x)]; k < across.first[static_cast<size_t>(x) + 1]; ++k) {
        const uint8_t* p = in + static_cast<size_t>(across.index[static_cast<size_t>(k)]) * 4;
        const float wt = across.weight[static_cast<size_t>(k)];
        r += p[0] * wt;
        g += p[1] * wt;
        b += p[2] * wt;
      }
      // The fourth float stays unused: alpha is not averaged but set to 255 at the end.
      o[0] = r;
      o[1] = g;
      o[2] = b;
    }
  }
  std::vector<uint8_t> out(static_cast<size_t>(fit.width) * static_cast<size_t>(fit.height) * 4);
  std::vector<float> acc(static_cast<size_t>(fit.width) * 4);
  for (int y = 0; y < fit.height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.f);
    for (int k = down.first[static_cast<size_t>(y)]; k < down.first[static_cast<size_t>(y) + 1]; ++k) {
      const float* row = rows.data() + static_cast<size_t>(down.index[static_cast<size_t>(k)]) *
                                           static_cast<size_t>(fit.width) * 4;
      const float wt = down.weight[static_cast<size_t>(k)];
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += row[i] * wt;
    }
    uint8_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(fit.width) * 4;
    for (int x = 0; x < fit.width; ++x) {
      // Adding 0.5 makes the cast round to the nearest value instead of cutting down.
      for (int c = 0; c < 3; ++c)
        o[x * 4 + c] = static_cast<uint8_t>(
            std::clamp(acc[static_cast<size_t>(x) * 4 + static_cast<size_t>(c)] + 0.5f, 0.f, 255.f));
      o[x * 4 + 3] = 255;
    }
  }
  return out;
}

Photo PhotoFromPixels(int width, int height, std::vector<uint8_t> rgba, PhotoExif exif,
                      const PhotoTarget& target) {
  // Widened before multiplying, so two large sides cannot overflow an int and slip under the
  // limit.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPhotoPixels)
    throw PhotoError(fmt::format("a photo of {} x {} pixels is refused: more than {} million pixels, or none",
                                 width, height, kMaxPhotoPixels / 1'000'000));
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw PhotoError(
        fmt::format("the photo's pixels ({} bytes) do not fill {} x {} pixels", rgba.size(), width, height));
  const PhotoFit fit = FitPhoto(width, height, target);
  Photo photo;
  photo.sourceWidth = width;
  photo.sourceHeight = height;
  photo.width = fit.width;
  photo.height = fit.height;
  photo.scale = fit.scale;
  // The crop is the offset in drawn = (source - offset) * scale, which places marks on the drawn
  // picture.
  photo.offset = Vec2(static_cast<float>(fit.cropX), static_cast<float>(fit.cropY));
  photo.rgba = ResamplePixels(rgba, width, height, fit, 1.0);
  // Needed when nothing had to be scaled: ResamplePixels then returns its input as it is, with the
  // decoder's alpha.
  for (size_t i = 3; i < photo.rgba.size(); i += 4) photo.rgba[i] = 255;
  photo.exif = exif;
  return photo;
}

}  // namespace platform
