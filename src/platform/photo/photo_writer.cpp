/*
 * Builds an EXIF payload byte by byte and compresses RGB pictures into JPEG bytes in memory.
 * MakeExifBlock first collects entries in three directories, then fixes the directories' offsets
 * from their sizes, then writes them with the long values behind. Entries must be complete before
 * the offsets are computed. The payload can be passed to EncodeJpeg, which puts it ahead of the
 * picture data.
 */
#include "platform/photo/photo_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace platform {

namespace {

// A little-endian TIFF directory written entry by entry; values longer than four bytes go to
// an area after the directories, at offsets fixed once every directory's size is known.
struct Ifd {
  struct Entry {
    // The TIFF type code: 2 is ASCII, 3 a 16-bit and 4 a 32-bit integer, 5 a rational. `count`
    // below counts values of that type, not bytes.
    uint16_t tag, type;
    uint32_t count;
    std::string value;  // its bytes
    // Kept as an index because the offset is unknown until the layout is done.
    int pointsTo = -1;  // index of a directory whose offset is the value
  };
  std::vector<Entry> entries;
  void Short(uint16_t tag, uint16_t v) { entries.push_back({tag, 3, 1, {char(v & 0xFF), char(v >> 8)}, -1}); }
  // The count of 2 includes the terminating zero.
  void Ascii(uint16_t tag, char c) { entries.push_back({tag, 2, 2, {c, '\0'}, -1}); }
  void Rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& values) {
    std::string bytes;
    for (const auto& [n, d] : values)
      for (uint32_t v : {n, d})
        for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
    entries.push_back({tag, 5, static_cast<uint32_t>(values.size()), bytes, -1});
  }
  void Pointer(uint16_t tag, int ifd) { entries.push_back({tag, 4, 1, std::string(4, '\0'), ifd}); }
  // Two bytes for the entry count, twelve per entry, four for the next directory's offset: 30
  // bytes for two entries.
  size_t Size() const { return 2 + entries.size() * 12 + 4; }
};

void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// Degrees, minutes and seconds to a ten-thousandth. The sign is dropped here and carried by the
// N/S or E/W letter: -33.5125 becomes 33, 30 and 450000/10000.
std::vector<std::pair<uint32_t, uint32_t>> Dms(double degrees) {
  degrees = std::abs(degrees);
  const double d = std::floor(degrees), m = std::floor((degrees - d) * 60.0);
  const double s = ((degrees - d) * 60.0 - m) * 60.0;
  return {{static_cast<uint32_t>(d), 1},
          {static_cast<uint32_t>(m), 1},
          {static_cast<uint32_t>(std::lround(s * 10000.0)), 10000}};
}

}  // namespace

std::string MakeExifBlock(const PhotoExif& exif) {
  std::vector<Ifd> ifds(3);  // 0: IFD0, 1: Exif, 2: GPS
  // TIFF wants a directory's entries in ascending tag order, so the order of these calls matters,
  // here and in the GPS directory.
  ifds[0].Short(0x0112, static_cast<uint16_t>(exif.orientation));
  // A position needs both coordinates; a direction alone is still enough for a GPS directory.
  const bool gps = (exif.latitude && exif.longitude) || exif.imageDirection;
  if (exif.focal35) {
    ifds[1].Short(0xA405, static_cast<uint16_t>(std::lround(*exif.focal35)));
    ifds[0].Pointer(0x8769, 1);
  }
  if (gps) {
    ifds[0].Pointer(0x8825, 2);
    if (exif.latitude && exif.longitude) {
      ifds[2].Ascii(0x0001, *exif.latitude < 0 ? 'S' : 'N');
      ifds[2].Rationals(0x0002, Dms(*exif.latitude));
      ifds[2].Ascii(0x0003, *exif.longitude < 0 ? 'W' : 'E');
      ifds[2].Rationals(0x0004, Dms(*exif.longitude));
    }
    if (exif.imageDirection) {
      ifds[2].Ascii(0x0010, 'T');
      ifds[2].Rationals(0x0011, {{static_cast<uint32_t>(std::lround(*exif.imageDirection * 100.0)), 100}});
    }
  }
  // Layout: header (8), the directories in order, then the long values.
  std::vector<uint32_t> at(ifds.size(), 0);
  uint32_t offset = 8;
  for (size_t i = 0; i < ifds.size(); ++i) {
    // Directory 0 is kept in any case, since the header points at it. The writing loop below must
    // skip the same directories, or the offsets go wrong.
    if (i > 0 && ifds[i].entries.empty()) continue;
    at[i] = offset;
    offset += static_cast<uint32_t>(ifds[i].Size());
  }
  std::string tiff = "II";
  Put16(tiff, 42);
  Put32(tiff, 8);
  std::string extra;
  for (size_t i = 0; i < ifds.size(); ++i) {
    if (i > 0 && ifds[i].entries.empty()) continue;
    Put16(tiff, static_cast<uint16_t>(ifds[i].entries.size()));
    for (const auto& e : ifds[i].entries) {
      Put16(tiff, e.tag);
      Put16(tiff, e.type);
      Put32(tiff, e.count);
      if (e.pointsTo >= 0) {
        Put32(tiff, at[static_cast<size_t>(e.pointsTo)]);
      } else if (e.value.size() <= 4) {
        // A value of up to four bytes sits in the entry itself, padded with zeros behind.
        tiff += e.value + std::string(4 - e.value.size(), '\0');
      } else {
        // `offset` now stands at the end of the last directory, where `extra` will be appended.
        Put32(tiff, offset + static_cast<uint32_t>(extra.size()));
        extra += e.value;
      }
    }
    Put32(tiff, 0);
  }
  // Offsets count from the "II", not from this prefix. The explicit length keeps its two zero
  // bytes.
  return std::string("Exif\0\0", 6) + tiff + extra;
}

std::string EncodeJpeg(const RgbImage& image, int quality, const std::string& exifBlock) {
  if (image.empty() ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    throw PhotoError("cannot write an empty picture as a JPEG");
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(image.width);
  c.image_height = static_cast<JDIMENSION>(image.height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  // libjpeg accepts extra markers only between the start of compression and the first row.
  if (!exifBlock.empty())
    jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exifBlock.data()),
                      static_cast<unsigned int>(exifBlock.size()));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + static_cast<size_t>(c.next_scanline) *
                                                               static_cast<size_t>(image.width) * 3);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // The size is final only after jpeg_finish_compress. The buffer comes from jpeg_mem_dest and
  // outlives the compressor, so it is copied and then freed here.
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

}  // namespace platform
