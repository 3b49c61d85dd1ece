// A picture whose PNG chunks do not match their checksums (a damaged header, a damaged picture,
// a file cut short) is refused naming the file, as a swatch, a sprite or a model's texture.
#include "platform/render/image_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/content_error.h"
#include "support/gltf_writer.h"
#include "test_support.h"

namespace {

TEST(ImageFile, DamagedPngChunksAreRefused) {
  const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
  const std::vector<uint8_t> good = testing_support::EncodeRgbaPng(4, 4, rgba);
  // Signature 8 bytes, then IHDR: length 4, type 4, data 13, checksum 4 (at 29); IDAT data from 41.
  struct Case {
    const char* label;
    size_t at;  // the byte flipped; npos: the file cut after `keep` bytes
    size_t keep;
    const char* says;
  };
  const Case cases[] = {
      {"header checksum", 29, 0, "the PNG chunk IHDR is damaged"},
      {"header width", 18, 0, "the PNG chunk IHDR is damaged"},
      {"picture data", 45, 0, "the PNG chunk IDAT is damaged"},
      {"cut in a chunk", std::string::npos, 50, "cut short inside a chunk"},
      {"no end", std::string::npos, good.size() - 12, "cut short (no IEND chunk)"},
  };
  parvel::testing::TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> bytes = good;
    if (c.at == std::string::npos)
      bytes.resize(c.keep);
    else
      bytes[c.at] ^= 0x10;
    const auto file = dir.path() / "swatch.png";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    try {
      platform::LoadImageFile(file);
      ADD_FAILURE() << "decoded";
    } catch (const platform::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("swatch.png"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  const auto texture = platform::DecodeImage(good.data(), good.size(), "good.png");
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(texture->rgba[0], 200);
}

}  // namespace
