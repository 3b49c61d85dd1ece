/*
 * Encodes a picture as JPEG, trying three qualities at each size and halving the image between
 * rounds until the bytes fit the limit. It gives up with an exception once a side is down to 16
 * pixels and the lowest quality is still too big.
 */
#include "resellers/order_picture.h"

#include <stdexcept>

#include "platform/photo/photo_writer.h"

namespace parvel {

namespace {

platform::RgbImage Halved(const platform::RgbImage& in) {
  platform::RgbImage out(std::max(1, in.width / 2), std::max(1, in.height / 2));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (size_t k = 0; k < 3; ++k) {
        unsigned sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            // The clamp makes a side of one pixel count twice instead of reading past the edge.
            const int sx = std::min(in.width - 1, 2 * x + dx), sy = std::min(in.height - 1, 2 * y + dy);
            sum +=
                in.rgb[(static_cast<size_t>(sy) * static_cast<size_t>(in.width) + static_cast<size_t>(sx)) *
                           3 +
                       k];
          }
        // Adding 2 rounds the mean to the nearest value: a sum of 11 gives 13 / 4 = 3, where 11 /
        // 4 would give 2.
        out.rgb[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 3 + k] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
  return out;
}

}  // namespace

platform::MailAttachment OrderPicture(const platform::RgbImage& picture, size_t maxBytes) {
  if (picture.empty()) throw std::invalid_argument("the picture is empty");
  platform::MailAttachment a{"Parvel.jpg", "image/jpeg", {}};
  platform::RgbImage image = picture;
  for (;;) {
    // The quality first: a reseller reads the picture better sharp and a little blocky.
    for (int quality : {88, 75, 60}) {
      a.bytes = platform::EncodeJpeg(image, quality);
      if (a.bytes.size() <= maxBytes) return a;
    }
    if (image.width <= 16 || image.height <= 16) break;
    image = Halved(image);
  }
  throw std::invalid_argument("the picture does not fit in " + std::to_string(maxBytes) + " bytes");
}

}  // namespace parvel
