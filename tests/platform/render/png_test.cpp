#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>

#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/storage/data_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_ = DataFolder::MakeTemporary("parvel-png");
};

TEST_F(PngTest, DecodesToTheSizeAndPixelsWritten) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 129}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    RgbImage img(w, h);
    for (size_t i = 0; i < img.rgb.size(); ++i) img.rgb[i] = static_cast<uint8_t>(i * 37 % 251);
    const fs::path file = dir_ / "shot.png";
    WritePng(img, file);
    const RgbImage back = ReadPng(file);
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgb, img.rgb);
    EXPECT_EQ(DecodePng(EncodePng(img)).rgb, img.rgb);
  }
  // Only the finished picture is left: no temporary beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Tall pictures are compressed in stripes side by side: the joined stream must still be one
// valid zlib stream (header, blocks, Adler-32) of the rows, and the same bytes every time.
TEST(PngEncoding, StripesJoinIntoOneCheckedStreamAndTheSameBytes) {
  RgbImage img(301, 517);
  for (size_t i = 0; i < img.rgb.size(); ++i) img.rgb[i] = static_cast<uint8_t>((i / 3 % 301) * 7 + i / 903);
  const std::string png = EncodePng(img);
  EXPECT_EQ(png, EncodePng(img));
  std::string idat;
  for (size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(png[k])); };
    const uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (png.compare(at + 4, 4, "IDAT") == 0) idat += png.substr(at + 8, length);
    at += 12 + length;
  }
  const size_t rowBytes = 301 * 3;
  std::string rows(517 * (rowBytes + 1), '\0');
  uLongf size = rows.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                       reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
            Z_OK);
  ASSERT_EQ(size, rows.size());
  for (size_t y = 0; y < 517; ++y) {
    ASSERT_EQ(rows[y * (rowBytes + 1)], '\0') << "row " << y;
    ASSERT_EQ(rows.compare(y * (rowBytes + 1) + 1, rowBytes,
                           reinterpret_cast<const char*>(img.rgb.data() + y * rowBytes), rowBytes),
              0)
        << "row " << y;
  }
  EXPECT_EQ(DecodePng(png).rgb, img.rgb);
}

// A cut-out keeps the pixels it covers; shrinking averages the pixels each new pixel covers.
TEST(RgbImage, CroppedAndScaled) {
  RgbImage img(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      img.rgb[static_cast<size_t>(y * 4 + x) * 3] = static_cast<uint8_t>(x < 2 ? 0 : 200);
  const RgbImage right = img.Cropped(2, 1, 5, 2);  // clamped at the right edge
  EXPECT_EQ(right.width, 2);
  EXPECT_EQ(right.height, 2);
  EXPECT_EQ(right.rgb[0], 200);
  const RgbImage small = img.Scaled(2, 2);
  EXPECT_EQ(small.rgb[0], 0);
  EXPECT_EQ(small.rgb[3], 200);
  EXPECT_EQ(img.Scaled(1, 1).rgb[0], 100);
  EXPECT_TRUE(img.Cropped(5, 5, 2, 2).empty());
}

TEST_F(PngTest, UnwritableFolderIsAClearErrorAndKeepsTheOldPicture) {
  RgbImage img(2, 2);
  try {
    WritePng(img, dir_ / "missing" / "shot.png");
    FAIL() << "wrote into a missing folder";
  } catch (const RenderError& e) {
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
  }
  // A failed rewrite (an empty picture) leaves the earlier file whole.
  const fs::path file = dir_ / "shot.png";
  WritePng(img, file);
  EXPECT_THROW(WritePng(RgbImage{}, file), RenderError);
  EXPECT_EQ(ReadPng(file).width, 2);
  EXPECT_THROW(ReadPng(dir_ / "none.png"), RenderError);
  EXPECT_THROW(DecodePng("not a picture"), RenderError);
}

}  // namespace
}  // namespace platform
