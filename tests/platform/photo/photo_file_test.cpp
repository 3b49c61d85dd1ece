/*
 * Checks the photo decoder, the EXIF reader and writer and the file reader against pictures built
 * in memory. Quadrants paints four flat colours, EncodeJpeg, JpegOf or PngOf turns pixels into
 * file bytes, and DecodePhoto turns those back into a Photo that PixelAt samples by fraction. Bad
 * input is made by cutting or patching good files: what cannot be decoded has to end in a
 * PhotoError naming the cause, while a damaged EXIF block costs no more than a warning.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "platform/photo/photo_exif.h"
#include "platform/photo/photo_file.h"
#include "platform/photo/photo_writer.h"
#include "platform/storage/data_folder.h"

namespace platform {
namespace {

// Any two of these colours lie √2, about 1.41, apart, far more than the tolerance of ExpectColour,
// so a quadrant in the wrong place cannot pass.
const Vec3 kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kWhite(1, 1, 1);

// A picture of four flat quadrants: top left, top right, bottom left, bottom right.
RgbImage Quadrants(int w, int h, const std::array<Vec3, 4>& colours) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The bottom half adds 2 and the right half adds 1 to the index: in a 64 x 32 picture the
      // pixel at x 40, y 20 gets 2 + 1 = 3, the bottom right colour.
      const Vec3 c = colours[static_cast<size_t>((y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0))] * 255.f;
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
      img.rgb[i] = static_cast<uint8_t>(c.x);
      img.rgb[i + 1] = static_cast<uint8_t>(c.y);
      img.rgb[i + 2] = static_cast<uint8_t>(c.z);
    }
  return img;
}

Vec3 PixelAt(const Photo& p, double fx, double fy) {
  // The fractions must stay below 1, as 1.0 would land one past the last column or row. With a
  // width of 64, 0.75 gives column 48.
  const size_t x = static_cast<size_t>(fx * p.width), y = static_cast<size_t>(fy * p.height);
  const uint8_t* px = p.rgba.data() + (y * static_cast<size_t>(p.width) + x) * 4;
  return Vec3(px[0], px[1], px[2]) / 255.f;
}

void ExpectColour(const Vec3& got, const Vec3& want, float tolerance = 0.06f) {
  // JPEG is lossy, so colours are compared by distance: 0.06 allows about 15 of 255 steps in a
  // single channel.
  EXPECT_LT(glm::length(got - want), tolerance) << got.x << " " << got.y << " " << got.z;
}

// Each EXIF orientation says which side of the upright photo the stored rows and columns start
// at; the decoded photo is upright, its size turned for the four sideways ones.
TEST(PhotoFileTest, HonoursEachExifOrientation) {
  const struct {
    int orientation;
    std::array<Vec3, 4> upright;  // where the stored red, green, blue and white quadrants end up
  } cases[] = {
      {1, {kRed, kGreen, kBlue, kWhite}}, {2, {kGreen, kRed, kWhite, kBlue}},
      {3, {kWhite, kBlue, kGreen, kRed}}, {4, {kBlue, kWhite, kRed, kGreen}},
      {5, {kRed, kBlue, kGreen, kWhite}}, {6, {kBlue, kRed, kWhite, kGreen}},
      {7, {kWhite, kGreen, kBlue, kRed}}, {8, {kGreen, kWhite, kRed, kBlue}},
  };
  // The sides differ, so a decoder that turns the pixels but forgets to swap width and height is
  // caught.
  const RgbImage stored = Quadrants(64, 32, {kRed, kGreen, kBlue, kWhite});
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    PhotoExif exif;
    exif.orientation = c.orientation;
    // With orientation 6 the stored top row belongs on the right, so the blue bottom left quadrant
    // comes out top left and 64 x 32 becomes 32 x 64.
    const Photo p = DecodePhoto(EncodeJpeg(stored, 95, MakeExifBlock(exif)), "quadrants.jpg", {});
    const bool sideways = c.orientation >= 5;
    EXPECT_EQ(p.sourceWidth, sideways ? 32 : 64);
    EXPECT_EQ(p.sourceHeight, sideways ? 64 : 32);
    EXPECT_EQ(p.width, p.sourceWidth);
    EXPECT_TRUE(p.warnings.empty());
    ExpectColour(PixelAt(p, 0.25, 0.25), c.upright[0]);
    ExpectColour(PixelAt(p, 0.75, 0.25), c.upright[1]);
    ExpectColour(PixelAt(p, 0.25, 0.75), c.upright[2]);
    ExpectColour(PixelAt(p, 0.75, 0.75), c.upright[3]);
  }
}

TEST(PhotoFileTest, ReadsBackTheExifFieldsItWrites) {
  PhotoExif exif;
  exif.orientation = 6;
  exif.focal35 = 26.f;
  // EXIF keeps degrees without a sign and adds a letter for the hemisphere, so two negative values
  // prove that south and west survive the round trip.
  exif.latitude = -33.8688;
  exif.longitude = -151.2093;
  exif.imageDirection = 123.45f;
  std::vector<std::string> warnings;
  const std::string block = MakeExifBlock(exif);
  const PhotoExif back =
      ReadExifBlock(reinterpret_cast<const unsigned char*>(block.data()), block.size(), warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(back.orientation, 6);
  EXPECT_EQ(back.focal35, 26.f);
  // These optionals are dereferenced below, so the test has to stop here if one is empty.
  ASSERT_TRUE(back.latitude && back.longitude && back.imageDirection);
  EXPECT_NEAR(*back.latitude, -33.8688, 1e-6);
  EXPECT_NEAR(*back.longitude, -151.2093, 1e-6);
  EXPECT_NEAR(*back.imageDirection, 123.45f, 1e-3f);
}

// A large photo is shrunk while it is decoded and then to the drawn size exactly; asked for both
// sides, its middle fills them.
TEST(PhotoFileTest, DecodesNearTheDrawnSizeAndFitsIt) {
  const std::string jpeg = EncodeJpeg(Quadrants(1600, 1200, {kRed, kGreen, kBlue, kWhite}), 90);
  const struct {
    // A side of 0 is left open and the third number caps the size: with 500 the scale is 500 /
    // 1600 = 0.3125, and 1200 x 0.3125 gives 375. For 300 x 300 the scale is 300 / 1200 = 0.25,
    // which makes the photo 400 wide, so 50 columns fall away on each side.
    PhotoTarget target;
    int width, height;
  } cases[] = {{{0, 0, 2048}, 1600, 1200},
               {{0, 0, 500}, 500, 375},
               {{300, 0, 2048}, 300, 225},
               {{300, 300, 2048}, 300, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Photo p = DecodePhoto(jpeg, "big.jpg", c.target);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.sourceWidth, 1600);
    EXPECT_EQ(p.rgba.size(), static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4);
    ExpectColour(PixelAt(p, 0.2, 0.2), kRed);
    ExpectColour(PixelAt(p, 0.8, 0.8), kWhite);
    // A source pixel lands where scale and offset say.
    const double x = (1200.0 - p.offset.x) * p.scale, y = (300.0 - p.offset.y) * p.scale;
    // The point (1200, 300) is the middle of the green quadrant. In the 300 x 300 case the offset
    // works out as 200 across and the scale as 0.25, so it lands at column 250, row 75.
    ExpectColour(PixelAt(p, x / p.width, y / p.height), kGreen);
  }
}

std::string JpegOf(J_COLOR_SPACE space, int components, const std::vector<uint8_t>& pixel, int w, int h) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // With a null buffer and size 0, jpeg_mem_dest allocates the memory itself and enlarges it as
  // needed.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = space;
  // The defaults depend on in_color_space, so that must be set first, and the quality after them
  // or it would be overwritten.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // Pointer and size are final only after jpeg_finish_compress. Destroying the compressor does not
  // release the buffer, so the bytes are copied and it is freed here.
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

// A PNG through libpng's own writer: 16 bits a channel without gamma, or 8-bit grey.
std::string PngOf(int bitDepth, int colourType, const std::vector<uint8_t>& pixelBytes, int w, int h) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng takes a plain function, so the lambda captures nothing and reaches the string through
  // the io pointer.
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep d, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bitDepth, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), pixelBytes.begin(), pixelBytes.end());
  for (int y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// Colour kinds a camera or an editor may write come out as 8-bit colour.
TEST(PhotoFileTest, DecodesCmykGreyAnd16BitPhotos) {
  // 0x8080 of 0xFFFF is the same share as 128 of 255, so the 16-bit case has an exact 8-bit
  // answer.
  const struct {
    const char* what;
    std::string bytes;
    Vec3 colour;
  } cases[] = {
      // Adobe's CMYK stores inks inverted: no cyan ink left means full red.
      {"CMYK JPEG", JpegOf(JCS_CMYK, 4, {0, 255, 255, 255}, 32, 16), Vec3(0, 1, 1)},
      {"grey JPEG", JpegOf(JCS_GRAYSCALE, 1, {128}, 32, 16), Vec3(128 / 255.f)},
      {"16-bit PNG", PngOf(16, PNG_COLOR_TYPE_RGB, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00}, 8, 4),
       Vec3(1, 128 / 255.f, 0)},
      {"grey PNG", PngOf(8, PNG_COLOR_TYPE_GRAY, {64}, 8, 4), Vec3(64 / 255.f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Photo p = DecodePhoto(c.bytes, c.what, {});
    ExpectColour(PixelAt(p, 0.5, 0.5), c.colour, 0.03f);
  }
}

// Pictures whose header claims a huge size: refused before anything of that size is allocated.
std::string HugeJpeg() {
  std::string jpeg = EncodeJpeg(Quadrants(16, 16, {kRed, kGreen, kBlue, kWhite}), 90);
  // After the two marker bytes come two of length and one of precision, so the height starts at 5
  // and the width at 7, high byte first: 30000 is 0x75, 0x30.
  const size_t sof = jpeg.find("\xFF\xC0");
  for (size_t at : {sof + 5, sof + 7}) {  // height, then width: 30000
    jpeg[at] = static_cast<char>(30000 >> 8);
    jpeg[at + 1] = static_cast<char>(30000 & 0xFF);
  }
  return jpeg;
}
std::string HugePng() {
  std::string png = PngOf(8, PNG_COLOR_TYPE_GRAY, {64}, 8, 4);
  const size_t ihdr = png.find("IHDR");
  for (size_t at : {ihdr + 4, ihdr + 8})
    for (int i = 0; i < 4; ++i)
      png[at + static_cast<size_t>(i)] = static_cast<char>((30000u >> (24 - 8 * i)) & 0xFF);
  // The checksum covers the chunk's name and its 13 bytes of data, 17 in all. It is renewed so
  // that the file is refused for its size and not for a bad checksum.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + ihdr), 17);
  for (int i = 0; i < 4; ++i)
    png[ihdr + 17 + static_cast<size_t>(i)] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  return png;
}

TEST(PhotoFileTest, RefusesWhatIsNoPhotoNamingTheFault) {
  const std::string jpeg = EncodeJpeg(Quadrants(64, 64, {kRed, kGreen, kBlue, kWhite}), 90);
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"text", "not a photo at all", "not a photo"},
      {"empty", "", "not a photo"},
      {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), "truncated"},
      {"JPEG header only", jpeg.substr(0, 20), "JPEG"},
      {"30000 x 30000 JPEG", HugeJpeg(), "30000 x 30000"},
      {"30000 x 30000 PNG", HugePng(), "30000 x 30000"},
      {"broken PNG", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage", "PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodePhoto(c.bytes, "photo", {});
      ADD_FAILURE() << "accepted";
    } catch (const PhotoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // A folder stands where a file is expected. EXPECT_THROW carries on after a failure, so the
  // folder is removed either way.
  const auto folder = DataFolder::MakeTemporary("parvel-photo");
  EXPECT_THROW(ReadPhotoFile(folder, {}), PhotoError);
  std::filesystem::remove_all(folder);
}

// A broken EXIF block costs the photo nothing but its fields, and says so.
TEST(PhotoFileTest, IgnoresGarbageExifWithAWarning) {
  const RgbImage img = Quadrants(32, 32, {kRed, kGreen, kBlue, kWhite});
  // The header is well formed, but the offset to the first directory, 0x7FFFFFF0, points far past
  // the block. Explicit lengths keep the zero bytes, at which a plain literal would end.
  std::string offsets =
      std::string("Exif\0\0II*\0", 10) + std::string("\xF0\xFF\xFF\x7F", 4) + std::string(40, '\x5A');
  PhotoExif exif;
  exif.orientation = 6;
  std::string bad = MakeExifBlock(exif);
  // The orientation tag is 0x0112, and eight bytes after its 0x12 lies the low byte of the value
  // in either byte order. Valid values run from 1 to 8.
  bad[bad.find('\x12') + 8] = 9;  // orientation 9
  for (const std::string& block : {std::string("Exif\0\0", 6) + std::string(64, '\x7F'), offsets, bad}) {
    const Photo p = DecodePhoto(EncodeJpeg(img, 90, block), "garbage.jpg", {});
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.exif.orientation, 1);
    EXPECT_FALSE(p.exif.focal35);
    EXPECT_FALSE(p.warnings.empty());
  }
}

}  // namespace
}  // namespace platform
