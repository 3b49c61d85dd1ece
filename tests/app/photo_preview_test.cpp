// Photos of the project's own yard from cameras it knows, read and solved as a customer's photo
// is, through `parvel photo`; and the product drawn on them. PARVEL_RENDER_DUMP=folder keeps the
// photos and the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "composition/photo_preview.h"
#include "platform/di/registry.h"
#include "platform/photo/photo_file.h"
#include "platform/photo/photo_writer.h"
#include "platform/photo/wall_solve.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/storage/files.h"
#include "support/run_parvel.h"
#include "support/yard_photo.h"
#include "test_support.h"

namespace parvel {
namespace {

using testing::AimedAtWall;
using testing::RunParvel;
using testing::YardCamera;

// The numbers read back from the command's output, compared with the camera that took the picture.
struct Printed {
  double height = 0, distance = 0, pitch = 0, yaw = 0, roll = 0, focal35 = 0, residual = 0, wallHeight = 0;
};

// Finds each label first, so text before it does not matter, then requires all seven camera values
// and the wall height to convert. The names and their order must match the printed line exactly;
// after a false return p may be partly filled.
bool ParsePrinted(const std::string& out, Printed& p) {
  const auto at = out.find("camera height=");
  const auto wall = out.find("wall height=");
  if (at == std::string::npos || wall == std::string::npos) return false;
  return std::sscanf(out.c_str() + at,
                     "camera height=%lf distance=%lf pitch=%lf yaw=%lf roll=%lf focal35=%lf residual=%lf",
                     &p.height, &p.distance, &p.pitch, &p.yaw, &p.roll, &p.focal35, &p.residual) == 7 &&
         std::sscanf(out.c_str() + wall, "wall height=%lf", &p.wallHeight) == 1;
}

// The focal length in pixels is half the picture's height over the tangent of half the vertical
// angle: for 480 rows and 55 degrees, 240 / tan(27.5°) is about 461 pixels, which is then
// converted to the 35 mm equivalent.
double Focal35Of(const YardCamera& c) {
  return platform::Focal35FromPixels(
      c.height * 0.5 / std::tan(c.verticalFov * 0.5f * platform::math::kDeg2Rad), c.width, c.height);
}

// The stored pixels of an upright picture that a camera held sideways writes with orientation 6.
platform::RgbImage StoredSideways(const platform::RgbImage& upright) {
  // Width and height change places: a 480x640 upright picture is stored as 640x480.
  platform::RgbImage stored(upright.height, upright.width);
  // Stored (x, y) takes upright column width - 1 - y and row x. With the 480x640 picture, stored
  // (0, 0) comes from upright (479, 0) and stored (0, 479) from upright (0, 0).
  for (int y = 0; y < stored.height; ++y)
    for (int x = 0; x < stored.width; ++x)
      for (int ch = 0; ch < 3; ++ch)
        // Shown turned a quarter clockwise: the stored top row is the upright right column, the
        // stored left column the upright top row.
        stored.rgb[(static_cast<size_t>(y) * static_cast<size_t>(stored.width) + static_cast<size_t>(x)) * 3 +
                   static_cast<size_t>(ch)] =
            upright.rgb[(static_cast<size_t>(x) * static_cast<size_t>(upright.width) +
                         static_cast<size_t>(upright.width - 1 - y)) *
                            3 +
                        static_cast<size_t>(ch)];
  return stored;
}

// Each test gets its own fixture, so a fresh registry, renderer and temporary folder.
class PhotoPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    try {
      backend_ = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
      // backend_ without checking it.
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
  }
  void Keep(const platform::RgbImage& image, const std::string& name) {
    if (const char* dump = std::getenv("PARVEL_RENDER_DUMP"))
      platform::WritePng(image, std::filesystem::path(dump) / name);
  }
  // Eight numbers, x then y for each mark in the array's order, rounded to a hundredth of a pixel.
  std::string MarksArg(const std::array<glm::dvec2, 4>& m) {
    return fmt::format("{:.2f},{:.2f},{:.2f},{:.2f},{:.2f},{:.2f},{:.2f},{:.2f}", m[0].x, m[0].y, m[1].x,
                       m[1].y, m[2].x, m[2].y, m[3].x, m[3].y);
  }
  std::unique_ptr<platform::gles::GlesBackend> backend_;
  testing::TempFolder dir_;
};

// Landscape and portrait, with and without the EXIF focal length, one stored sideways with its
// orientation tag: `parvel photo` prints the camera it was taken from.
TEST_F(PhotoPreviewTest, CommandRecoversTheCameraOfPhotosOfTheYard) {
  const struct {
    const char* name;
    YardCamera camera;
    bool exifFocal;
    bool sideways;
  } cases[] = {
      {"landscape-exif", AimedAtWall({{-1.f, 1.6f, 2.f}, 0, 0, 0.f, 55.f, 640, 480, -2.f, 4.f, 3.f}, 4.f),
       true, false},
      {"portrait-angles",
       AimedAtWall({{-3.f, 1.6f, 2.5f}, 0, 0, 1.f, 72.f, 1200, 1600, -2.5f, 4.5f, 4.5f}, 4.f), false, false},
      {"sideways-exif", AimedAtWall({{2.f, 1.5f, 1.5f}, 0, 0, -1.f, 60.f, 480, 640, -2.f, 4.f, 3.5f}, 5.f),
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The marks are in the upright picture's pixels and are passed on unchanged even for the
    // sideways file, so the command has to apply the orientation before it uses them.
    const testing::YardPhoto shot = testing::ShootYard(*backend_, c.camera);
    platform::PhotoExif exif;
    // Without this tag the focal length has to come from the marks and the wall's width alone,
    // which is why its tolerance below is 3% instead of 0.5%.
    if (c.exifFocal) exif.focal35 = static_cast<float>(Focal35Of(c.camera));
    if (c.sideways) exif.orientation = 6;
    const auto file = dir_.path() / (std::string(c.name) + ".jpg");
    platform::WriteFileBytes(file, platform::EncodeJpeg(c.sideways ? StoredSideways(shot.image) : shot.image,
                                                        92, platform::MakeExifBlock(exif)));
    Keep(shot.image, std::string("photo-") + c.name + ".png");
    // Starts as a failure, so a run that never sets it cannot pass.
    int status = -1;
    const std::string out = RunParvel(fmt::format("photo {} --marks {} --wall-width {}", file.string(),
                                                  MarksArg(shot.marks), c.camera.wallWidth * 100.f),
                                      status);
    // An assertion here ends the whole test, so the cases after a failed one are not run.
    ASSERT_EQ(status, 0) << out;
    Printed p;
    ASSERT_TRUE(ParsePrinted(out, p)) << out;
    // Measured straight out from the facade along z, not along the line of sight.
    const double distance = testing::kFacadeFront - c.camera.position.z;
    // Lengths are held to 2%, about 3 cm for a camera 1.6 m up. The angles get half a degree
    // instead, since a share of a roll of 0 would allow no error at all.
    EXPECT_NEAR(p.height, c.camera.position.y, 0.02 * c.camera.position.y) << out;
    EXPECT_NEAR(p.distance, distance, 0.02 * distance) << out;
    EXPECT_NEAR(p.pitch, c.camera.pitch, 0.5) << out;
    EXPECT_NEAR(p.yaw, c.camera.yaw, 0.5) << out;
    EXPECT_NEAR(p.roll, c.camera.roll, 0.5) << out;
    EXPECT_NEAR(p.focal35, Focal35Of(c.camera), (c.exifFocal ? 0.005 : 0.03) * Focal35Of(c.camera)) << out;
    EXPECT_NEAR(p.wallHeight, c.camera.wallHeight, 0.02 * c.camera.wallHeight) << out;
    // For a look: the awning on it in the afternoon, as the command draws it.
    if (const char* dump = std::getenv("PARVEL_RENDER_DUMP")) {
      const std::string drawn = RunParvel(
          fmt::format("photo {} --marks {} --wall-width {} --family 1 --time 15 --facing 189 --out "
                      "{}/photo-out-{}.png",
                      file.string(), MarksArg(shot.marks), c.camera.wallWidth * 100.f, dump, c.name),
          status);
      EXPECT_EQ(status, 0) << drawn;
    }
  }
}

// Each case spoils one thing in an otherwise complete command, and must end with a failing status,
// a message naming the cause, and no solved camera.
TEST_F(PhotoPreviewTest, CommandRefusesBadInputWithAReason) {
  const YardCamera cam = AimedAtWall({{-1.f, 1.6f, 2.f}, 0, 0, 0.f, 55.f, 320, 240, -2.f, 4.f, 3.f}, 4.f);
  const auto marks = testing::YardMarks(cam);
  const auto photo = dir_.path() / "yard.jpg";
  platform::WriteFileBytes(photo, platform::EncodeJpeg(testing::ShootYard(*backend_, cam).image, 90));
  const auto text = dir_.path() / "notes.jpg";
  platform::WriteFileBytes(text, "not a photo");
  const std::string good = MarksArg(marks);
  // The photo is 320x240, so a mark at x = 330 lies outside it. The other cases give ten mark
  // numbers instead of eight, a wall of no width, a latitude without its longitude, and a family
  // that is refused.
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"photo " + text.string() + " --marks " + good + " --wall-width 400", "not a photo"},
      {"photo " + (dir_.path() / "missing.jpg").string() + " --marks " + good + " --wall-width 400",
       "missing.jpg"},
      {"photo " + photo.string() + " --marks 10,200,300,200,300,50,10,50,4,4 --wall-width 400", "--marks"},
      {"photo " + photo.string() + " --marks 10,200,330,200,300,50,10,50 --wall-width 400",
       "outside the photo"},
      {"photo " + photo.string() + " --marks " + good + " --wall-width 0", "wall-width"},
      {"photo " + photo.string() + " --marks " + good + " --wall-width 400 --lat 48", "--lon"},
      {"photo " + photo.string() + " --marks " + good + " --wall-width 400 --family 9 --out " +
           (dir_.path() / "x.png").string(),
       "family"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Starts as success, the opposite of the test above, so a status left unset fails here.
    int status = 0;
    const std::string out = RunParvel(c.args, status);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("camera height="), std::string::npos) << out;
  }
}

// The product stands inside the marked rectangle in the photo's perspective, and the shade of
// an afternoon sun darkens the photo's wall and ground around it.
TEST_F(PhotoPreviewTest, ProductStandsOnTheMarkedWallAndItsShadeFallsOnThePhoto) {
  const YardCamera cam = AimedAtWall({{-1.5f, 1.6f, 2.5f}, 0, 0, 0.f, 55.f, 400, 300, -2.f, 4.f, 2.8f}, 3.f);
  const testing::YardPhoto shot = testing::ShootYard(*backend_, cam);
  // PNG is lossless, so the pixel comparisons with shot.image below are not disturbed by
  // compression.
  const auto file = dir_.path() / "yard.png";
  platform::WritePng(shot.image, file);
  for (int family : {0, 1, 2}) {
    SCOPED_TRACE("family " + std::to_string(family));
    PhotoPreviewRequest q;
    q.photo = file;
    q.marks = shot.marks;
    q.wallWidth = cam.wallWidth;
    q.facing = 189.f;  // the yard's facade
    q.product.family = family;
    q.product.timeInHours = 15.f;
    q.product.msaaSamples = 1;
    const platform::Photo photo = platform::ReadPhotoFile(file, {});
    // Solving makes the result and drawing adds the picture to it, so the order matters; each of
    // the two pictures gets its own result.
    PhotoPreviewResult shown = SolvePhotoPreview(q, photo);
    DrawPhotoPreview(q, photo, shown, *backend_);
    // Only this flag changes between the two drawings, so any difference between them is the
    // shade. The request is built anew for each family, which brings the shadows back.
    q.product.productShadows = false;
    PhotoPreviewResult unshaded = SolvePhotoPreview(q, photo);
    DrawPhotoPreview(q, photo, unshaded, *backend_);
    Keep(shown.picture.image, "photo-product-" + std::to_string(family) + ".png");
    // The loops below run over a fixed 400x300 and read the pictures and the photo at the same
    // pixel, so the sizes must match first.
    ASSERT_EQ(shown.picture.image.width, 400);
    ASSERT_EQ(shown.picture.image.height, 300);

    // Drawn pixels: where the unshaded picture differs from the photo. A blind stands on the wall
    // inside the marks; an awning and a pergola reach out towards the camera.
    if (family == 0) {
      int inside = 0, outside = 0;
      const auto& m = shot.marks;
      double lo = 1e9, hi = -1e9, top = 1e9, foot = -1e9;
      // The upright box around the four marks; y grows downwards, so the top is the smallest y and
      // the foot the largest.
      for (const auto& p : m)
        lo = std::min(lo, p.x), hi = std::max(hi, p.x), top = std::min(top, p.y), foot = std::max(foot, p.y);
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
          // The length is taken over the three channels together: a change of 0.06 in each gives
          // about 0.104 and counts, 0.05 gives about 0.087 and is passed over.
          if (glm::length(unshaded.picture.image.At(x, y) - shot.image.At(x, y)) < 0.1f) continue;
          // Three pixels of slack on each side keep the blind's edges from counting as outside.
          const bool within = x >= lo - 3 && x <= hi + 3 && y >= top - 3 && y <= foot + 3;
          (within ? inside : outside)++;
        }
      EXPECT_GT(inside, 300);
      // Integer division: with 320 pixels inside the limit is 6, so at most 5 may lie outside.
      EXPECT_LT(outside, inside / 50) << inside << " inside, " << outside << " outside";
      continue;
    }

    // Shade: pixels the product does not cover, darker with the shadows on.
    int darker = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const auto a = shown.picture.image.At(x, y), b = unshaded.picture.image.At(x, y);
        // Adds one when the three channels together lost more than 0.15: a drop of 0.06 in each
        // makes 0.18 and counts, 0.04 makes 0.12 and does not. Pixels that became brighter give a
        // negative difference and add nothing.
        darker += (b.x + b.y + b.z) - (a.x + a.y + a.z) > 0.15f;
      }
    EXPECT_GT(darker, 200) << "no shade on the photo";
  }
}

}  // namespace
}  // namespace parvel
