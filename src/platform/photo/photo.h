#pragma once
// A photo of the customer's house, upright and scaled once to the size it is drawn at, with the
// few EXIF fields the app reads. Marks on it are pixels of the upright photo at its full size
// (sourceWidth x sourceHeight); `scale` and `offset` say where such a pixel lands in `rgba`.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {

// Largest photo decoded (width times height): a phone's 48 MP mode still fits.
inline constexpr long long kMaxPhotoPixels = 50'000'000LL;

class PhotoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PhotoExif {
  int orientation = 1;                  // 1 to 8 as EXIF numbers them; 1 stored upright
  std::optional<float> focal35;         // FocalLengthIn35mmFilm, millimetres
  std::optional<double> latitude;       // degrees, north positive
  std::optional<double> longitude;      // degrees, east positive
  std::optional<float> imageDirection;  // GPSImgDirection: where the camera looked, degrees from north
};

// The size a photo is drawn at. Both sides given: the photo fills them, its middle cropped to
// their aspect. One side given: the other follows the photo's aspect. None: the photo's own size,
// its long side at most maxLongSide. A photo is never enlarged beyond what is asked.
struct PhotoTarget {
  int width = 0;
  int height = 0;
  int maxLongSide = 2048;
};

struct Photo {
  int width = 0;  // the drawn pixels
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom, opaque
  int sourceWidth = 0;        // the upright photo at its full size
  int sourceHeight = 0;
  // drawn pixel = (source pixel - offset) * scale
  double scale = 1.0;
  Vec2 offset{0.f};
  PhotoExif exif;
  std::vector<std::string> warnings;  // what was read but ignored (a broken EXIF block, say)
};

// The drawn size for an upright photo of w x h pixels; PhotoError when the target is out of range.
struct PhotoFit {
  int width = 0, height = 0;  // drawn
  double scale = 1.0;
  double cropX = 0.0, cropY = 0.0;  // source pixels cut off at the left and the top
};
PhotoFit FitPhoto(int sourceWidth, int sourceHeight, const PhotoTarget& target);

// Turns stored pixels upright by the EXIF orientation (1 to 8); the size swaps for 5 to 8.
// `rgba` holds width * height * 4 bytes.
std::vector<uint8_t> OrientPixels(const std::vector<uint8_t>& rgba, int width, int height, int orientation,
                                  int& uprightWidth, int& uprightHeight);
// Resamples upright pixels to the fit, each drawn pixel the mean of the area it covers. The
// buffer may hold the photo already shrunk (a JPEG decoded at a fraction of its size):
// bufferPerSource is its pixels per source pixel.
std::vector<uint8_t> ResamplePixels(const std::vector<uint8_t>& rgba, int width, int height,
                                    const PhotoFit& fit, double bufferPerSource);

// A photo from upright RGBA pixels that something else decoded (the browser does in the page),
// with the EXIF fields it read; PhotoError for a size out of range or pixels that do not match it.
Photo PhotoFromPixels(int width, int height, std::vector<uint8_t> rgba, PhotoExif exif,
                      const PhotoTarget& target);

}  // namespace platform
