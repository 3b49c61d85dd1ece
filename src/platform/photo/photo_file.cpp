/*
 * Turns the bytes of a JPEG or PNG into an upright photo at the drawn size. DecodePhoto picks the
 * decoder by the leading signature bytes. A JPEG passes through JpegHeader, JpegStart and
 * JpegRows, in that order, on one shared JpegReader; the pixel count is checked after the first,
 * before the pixel buffer exists. Each stage sets its own jump point and returns false when
 * libjpeg fails, and DecodeJpeg, which owns the C++ objects, turns that into a PhotoError.
 */
#include "platform/photo/photo_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include <fmt/format.h>

#include "platform/photo/photo_exif.h"
#include "platform/photo/photo_png.h"

namespace platform {

namespace {

// libjpeg reports through these; a failure jumps back to the stage that called it. The stages
// below hold nothing but plain values, so the jump skips no destructor.
struct JpegErrors {
  // Must stay the first member: the handlers cast the jpeg_error_mgr pointer in c->err back to
  // JpegErrors.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
  int warnings;
};

[[noreturn]] void JpegFail(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegErrors*>(c->err);
  c->err->format_message(c, e->message);
  std::longjmp(e->jump, 1);
}

void JpegMessage(j_common_ptr c, int level) {
  auto* e = reinterpret_cast<JpegErrors*>(c->err);
  // libjpeg passes -1 for a warning; levels from 0 up are trace messages.
  if (level >= 0) return;
  // A file that ends early decodes with grey filled in: refused, not shown.
  if (c->err->msg_code == JWRN_JPEG_EOF) {
    // Set before the jump, since the `fail` lambda in DecodeJpeg chooses its message by this flag.
    e->truncated = true;
    JpegFail(c);
  }
  ++e->warnings;
}

struct JpegReader {
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  bool created = false;
  JpegReader() {
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
  }
  ~JpegReader() {
    // Also runs when DecodeJpeg throws, so an error path needs no cleanup of its own.
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

bool JpegHeader(JpegReader& r, const unsigned char* data, size_t size) {
  r.cinfo.err = jpeg_std_error(&r.err.pub);
  r.err.pub.error_exit = JpegFail;
  r.err.pub.emit_message = JpegMessage;
  // Set anew in every stage: a jump into a function that has already returned is undefined.
  if (setjmp(r.err.jump)) return false;
  jpeg_create_decompress(&r.cinfo);
  r.created = true;
  jpeg_mem_src(&r.cinfo, data, static_cast<unsigned long>(size));
  // Has to precede jpeg_read_header, which otherwise skips APP1 and leaves marker_list without it.
  jpeg_save_markers(&r.cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&r.cinfo, TRUE);
  return true;
}

bool JpegStart(JpegReader& r, unsigned int scaleNum, bool cmyk) {
  if (setjmp(r.err.jump)) return false;
  // Eighths of the full size: a fit scale of 0.3 gives 3 (3/8 still holds it, 2/8 does not), so
  // 4000 pixels decode to 1500.
  r.cinfo.scale_num = scaleNum;
  r.cinfo.scale_denom = 8;
  // libjpeg does not convert CMYK to RGB, so the inks come out raw; either way a pixel takes four
  // bytes.
  r.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  r.cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&r.cinfo);
  return true;
}

bool JpegRows(JpegReader& r, unsigned char* out, size_t stride) {
  if (setjmp(r.err.jump)) return false;
  while (r.cinfo.output_scanline < r.cinfo.output_height) {
    JSAMPROW row = out + static_cast<size_t>(r.cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&r.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&r.cinfo);
  return true;
}

Photo DecodeJpeg(const unsigned char* data, size_t size, const std::string& name, const PhotoTarget& target) {
  JpegReader r;
  const auto fail = [&](const char* stage) {
    if (r.err.truncated)
      return PhotoError(name + ": the JPEG file is truncated (it ends before its last pixels)");
    return PhotoError(fmt::format("{}: cannot {} the JPEG: {}", name, stage, r.err.message));
  };
  if (!JpegHeader(r, data, size)) throw fail("read");
  const long long w = r.cinfo.image_width, h = r.cinfo.image_height;
  if (w <= 0 || h <= 0 || w * h > kMaxPhotoPixels) throw PhotoError(PhotoTooLarge(name, w, h));

  Photo photo;
  // Read before JpegRows, because finishing the decompression releases the saved markers. APP1 may
  // hold other data too, hence the test of its prefix.
  for (jpeg_saved_marker_ptr m = r.cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
      photo.exif = ReadExifBlock(m->data, m->data_length, photo.warnings);
      break;
    }
  // Orientations from 5 up exchange the sides: the fit is made for the upright photo while the
  // decoder still delivers the stored one.
  const bool swap = photo.exif.orientation >= 5;
  const PhotoFit fit = FitPhoto(static_cast<int>(swap ? h : w), static_cast<int>(swap ? w : h), target);
  // The DCT shrinks by eighths while decoding: the smallest step that still holds the drawn size.
  unsigned int num = 8;
  while (num > 1 && (num - 1) / 8.0 >= fit.scale) --num;
  const bool cmyk = r.cinfo.jpeg_color_space == JCS_CMYK || r.cinfo.jpeg_color_space == JCS_YCCK;
  if (!JpegStart(r, num, cmyk)) throw fail("decode");
  const int bw = static_cast<int>(r.cinfo.output_width), bh = static_cast<int>(r.cinfo.output_height);
  if (r.cinfo.output_components != 4) throw PhotoError(name + ": cannot decode the JPEG's colours");
  std::vector<uint8_t> buffer(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4);
  if (!JpegRows(r, buffer.data(), static_cast<size_t>(bw) * 4)) throw fail("decode");
  if (cmyk) {
    // Adobe's files store the inks inverted; colour is approximated without a profile.
    const bool inverted = r.cinfo.saw_Adobe_marker;
    for (size_t i = 0; i < buffer.size(); i += 4) {
      int c = buffer[i], m = buffer[i + 1], y = buffer[i + 2], k = buffer[i + 3];
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      // Here 255 means no ink in both cases, so c = 200 and k = 128 give a red of 100.
      buffer[i] = static_cast<uint8_t>(c * k / 255);
      buffer[i + 1] = static_cast<uint8_t>(m * k / 255);
      buffer[i + 2] = static_cast<uint8_t>(y * k / 255);
      buffer[i + 3] = 255;
    }
  }
  if (r.err.warnings > 0)
    photo.warnings.push_back(
        fmt::format("{}: the JPEG has {} small faults that its decoder passed over", name, r.err.warnings));
  int uw = 0, uh = 0;
  buffer = OrientPixels(buffer, bw, bh, photo.exif.orientation, uw, uh);
  photo.sourceWidth = static_cast<int>(swap ? h : w);
  photo.sourceHeight = static_cast<int>(swap ? w : h);
  photo.width = fit.width;
  photo.height = fit.height;
  photo.scale = fit.scale;
  photo.offset = Vec2(static_cast<float>(fit.cropX), static_cast<float>(fit.cropY));
  // The last argument is the share of full size already reached by the DCT, such as 1500 / 4000 =
  // 0.375.
  photo.rgba = ResamplePixels(buffer, uw, uh, fit, static_cast<double>(uw) / photo.sourceWidth);
  return photo;
}

}  // namespace

Photo DecodePhoto(const std::string& bytes, const std::string& name, const PhotoTarget& target) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The length is tested first, so short or empty input is never read past its end.
  if (bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return DecodeJpeg(data, bytes.size(), name, target);
  if (bytes.size() >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
    return DecodePngPhoto(data, bytes.size(), name, target);
  throw PhotoError(name + ": not a photo (a JPEG or PNG file)");
}

}  // namespace platform
