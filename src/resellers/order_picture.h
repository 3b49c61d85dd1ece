#pragma once
// The customer's picture as a price request carries it: a JPEG of at most `maxBytes`, shrunk
// (a lower quality, then half the size each way) until it fits.
#include <cstddef>

#include "platform/net/smtp_client.h"
#include "platform/render/image.h"

namespace parvel {

inline constexpr size_t kMaxOrderPictureBytes = size_t{1} << 20;

// std::invalid_argument for an empty picture.
platform::MailAttachment OrderPicture(const platform::RgbImage& picture,
                                      size_t maxBytes = kMaxOrderPictureBytes);

}  // namespace parvel
