// The page has no JPEG writer: its price request goes to the mail program, which takes no
// attachment, and the photo journey's own photos are written by the native command.
#include "platform/photo/photo_writer.h"

namespace platform {

std::string EncodeJpeg(const RgbImage&, int, const std::string&) {
  throw PhotoError("JPEG pictures are not written in the page");
}

}  // namespace platform
