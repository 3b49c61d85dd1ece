// The page's reader of a photo's EXIF fields (web/photo_exif.js, run by Node.js) reads what
// libexif reads from the same files, and takes broken or hostile blocks without failing: no
// field out of range, no throw, no endless walk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "composition/application.h"
#include "platform/photo/photo_exif.h"
#include "platform/photo/photo_writer.h"
#include "platform/storage/files.h"
#include "support/child_process.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// What the page's reader makes of each file: one JSON line each ({"fields", "warnings"}, or
// {"threw"}).
std::vector<nlohmann::json> ReadInThePage(const std::vector<fs::path>& files) {
  // With -e, process.argv holds the node path and then the arguments after the script, so slice(1)
  // yields just the files. The closing "--" ends Node's own options, so a path can't be taken for
  // one. The try sits inside the loop: a throw on one file becomes its "threw" line and the files
  // after it are still read.
  std::vector<std::string> argv = {"/usr/bin/node", "-e",
                                   "const { readPhotoExif } = require('" PARVEL_SOURCE_DIR
                                   "/web/photo_exif.js');"
                                   "const fs = require('fs');"
                                   "for (const f of process.argv.slice(1)) {"
                                   "  let r; try { r = readPhotoExif(new Uint8Array(fs.readFileSync(f))); } "
                                   "catch (e) { r = { threw: String(e) }; }"
                                   "  console.log('exif ' + JSON.stringify(r));"
                                   "}",
                                   "--"};
  for (const auto& f : files) argv.push_back(f.string());
  testing_support::ChildProcess node(argv);
  std::vector<nlohmann::json> out;
  // Lines come back in the order of the files, so callers match results by index. An empty result
  // ends the loop; substr(5) drops the five characters of "exif ".
  for (std::string line; !(line = node.WaitForLine("exif ")).empty();)
    out.push_back(nlohmann::json::parse(line.substr(5)));
  return out;
}

std::string Jpeg(const platform::PhotoExif& exif) {
  platform::RgbImage image(16, 16);
  return platform::EncodeJpeg(image, 90, platform::MakeExifBlock(exif));
}

// The APP1 payload of a JPEG the project wrote (it comes right after the start marker).
platform::PhotoExif ReadNatively(const std::string& jpeg) {
  std::vector<std::string> warnings;
  // Starts at 2 to step over the two-byte start marker. The bound keeps the marker and length
  // bytes of each segment inside the string.
  for (size_t i = 2; i + 4 <= jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    // Big-endian, and it counts its own two bytes but not the marker. Bytes 01 0A give 266: the
    // payload is 264 bytes from i + 4, and the next segment starts at i + 268.
    const size_t length =
        (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
    if (marker == 0xE1)
      return platform::ReadExifBlock(reinterpret_cast<const unsigned char*>(jpeg.data() + i + 4), length - 2,
                                     warnings);
    // After the start of scan comes compressed image data, which can't be walked by segment
    // lengths.
    if (marker == 0xDA) break;
    i += 2 + length;
  }
  // Without an APP1 segment the result is a default PhotoExif.
  return {};
}

// Orientation is not compared. A failed ASSERT here leaves only this helper, so the caller goes on
// to its next file.
void ExpectSame(const nlohmann::json& page, const platform::PhotoExif& native, const std::string& what) {
  ASSERT_TRUE(page.contains("fields")) << what << ": " << page.dump();
  const nlohmann::json& f = page["fields"];
  const auto number = [&f](const char* key) -> std::optional<double> {
    return f.contains(key) ? std::optional<double>(f[key].get<double>()) : std::nullopt;
  };
  // Both readers must agree on whether a field is there before its value is compared. The
  // tolerance leaves room for rounding, as 123.45f has no exact binary form; in latitude 1e-4
  // degrees is about 11 metres.
  const auto same = [&](const char* key, std::optional<double> want) {
    const auto got = number(key);
    EXPECT_EQ(got.has_value(), want.has_value()) << what << ": " << key;
    if (got && want) {
      EXPECT_NEAR(*got, *want, 1e-4) << what << ": " << key;
    }
  };
  same("focal35", native.focal35);
  same("latitude", native.latitude);
  same("longitude", native.longitude);
  same("imageDirection", native.imageDirection);
}

TEST(PagePhotoExif, ReadsTheFieldsLibexifReads) {
  if (!fs::exists("/usr/bin/node")) GTEST_SKIP() << "no Node.js";
  parvel::testing::TempFolder dir;
  struct Case {
    const char* name;
    platform::PhotoExif exif;
  };
  // The cases cover south and west (negative) coordinates, north and east ones, a direction just
  // under 360, a lone focal length, and a block holding none of the compared fields.
  std::vector<Case> cases(4);
  cases[0] = {"all.jpg", {}};
  cases[0].exif.orientation = 6;
  cases[0].exif.focal35 = 26.f;
  cases[0].exif.latitude = -33.8688;
  cases[0].exif.longitude = -151.2093;
  cases[0].exif.imageDirection = 123.45f;
  cases[1] = {"north-east.jpg", {}};
  cases[1].exif.latitude = 47.3769;
  cases[1].exif.longitude = 8.5417;
  cases[1].exif.imageDirection = 359.9f;
  cases[2] = {"focal-only.jpg", {}};
  cases[2].exif.focal35 = 600.f;
  cases[3] = {"orientation-only.jpg", {}};
  cases[3].exif.orientation = 3;
  std::vector<fs::path> files;
  std::vector<std::string> bytes;
  for (const auto& c : cases) {
    bytes.push_back(Jpeg(c.exif));
    files.push_back(dir.path() / c.name);
    platform::WriteFileBytes(files.back(), bytes.back());
  }
  // Unlike the cases above, this photo is read from the content folder, not encoded by the test.
  const fs::path house = parvel::Application::DefaultContentRoot() / "photos" / "house.jpg";
  files.push_back(house);
  bytes.push_back(platform::ReadFileBytes(house));

  const auto page = ReadInThePage(files);
  // Has to stop the test on a mismatch, since the loop below indexes page by file.
  ASSERT_EQ(page.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) ExpectSame(page[i], ReadNatively(bytes[i]), files[i].filename());
  EXPECT_EQ(page.back()["fields"].value("focal35", 0.0), 29.0) << "the sample photo's own lens";
}

TEST(PagePhotoExif, TakesBrokenAndHostileBlocksWithoutFailing) {
  if (!fs::exists("/usr/bin/node")) GTEST_SKIP() << "no Node.js";
  parvel::testing::TempFolder dir;
  platform::PhotoExif exif;
  exif.focal35 = 26.f;
  exif.latitude = 47.3769;
  exif.longitude = 8.5417;
  exif.imageDirection = 90.f;
  const std::string good = Jpeg(exif);
  // Where the TIFF structure starts: after the start marker, APP1's marker and length, "Exif\0\0".
  const size_t tiff = good.find(std::string("Exif\0\0", 6)) + 6;
  // If the search fails, npos + 6 wraps round to 5, so that sum is what must be ruled out, not
  // npos itself.
  ASSERT_NE(tiff, std::string::npos + 6);
  // Writes the low byte first, so 0x7FFFFFF0 is stored as F0 FF FF 7F. The string is taken by
  // value, which leaves good unchanged for the other cases.
  const auto put32 = [](std::string s, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
    return s;
  };
  // Order matters: the last loop expects no fields from the first five entries, so new cases
  // belong after them. Offset tiff + 4 holds the position of the first directory; 4 there makes
  // the directory begin on that very field. The 20 bytes kept by "cut-short" are the 8-byte
  // header, the 2-byte entry count and 10 bytes of a 12-byte entry.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"not-a-jpeg", "GIF89a" + std::string(64, '\0')},
      {"no-exif", platform::EncodeJpeg(platform::RgbImage(8, 8), 90)},
      {"cut-short", good.substr(0, tiff + 20)},
      {"first-directory-far-away", put32(good, tiff + 4, 0x7FFFFFF0u)},
      {"huge-segment-length", good.substr(0, 4) + std::string("\xFF\xFF", 2) + good.substr(6)},
      {"directory-on-its-own-offset", put32(good, tiff + 4, 4)},
  };
  // Bytes of the block changed at random (the same each run).
  std::mt19937 random(20270103);
  for (int n = 0; n < 40; ++n) {
    std::string bad = good;
    // Six draws may hit the same byte twice. The offsets reach tiff + 179, so the encoded file
    // must extend at least that far.
    for (int k = 0; k < 6; ++k) bad[tiff + random() % 180] = static_cast<char>(random() & 0xFF);
    cases.push_back({"changed-" + std::to_string(n), bad});
  }
  std::vector<fs::path> files;
  for (const auto& [name, data] : cases) {
    files.push_back(dir.path() / (name + ".jpg"));
    platform::WriteFileBytes(files.back(), data);
  }
  const auto page = ReadInThePage(files);
  ASSERT_EQ(page.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const nlohmann::json& r = page[i];
    ASSERT_FALSE(r.contains("threw")) << cases[i].first << ": " << r.dump();
    const nlohmann::json& f = r["fields"];
    if (f.contains("focal35")) {
      EXPECT_TRUE(f["focal35"] >= 8 && f["focal35"] <= 600) << cases[i].first;
    }
    if (f.contains("latitude")) {
      EXPECT_LE(std::abs(f["latitude"].get<double>()), 90.0) << cases[i].first;
    }
    if (f.contains("longitude")) {
      EXPECT_LE(std::abs(f["longitude"].get<double>()), 180.0) << cases[i].first;
    }
    // A coordinate is useful only as a pair, so damage to one half must drop both.
    EXPECT_EQ(f.contains("latitude"), f.contains("longitude")) << cases[i].first;
    if (f.contains("imageDirection")) {
      // The range is half open: a direction of exactly 360 fails.
      EXPECT_TRUE(f["imageDirection"] >= 0 && f["imageDirection"] < 360) << cases[i].first;
    }
  }
  // Nothing to read in these.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(page[i]["fields"].empty()) << cases[i].first << ": " << page[i].dump();
}

}  // namespace
