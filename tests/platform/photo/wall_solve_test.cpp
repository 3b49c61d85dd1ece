/*
 * Sets a camera with a known pose before a wall, marks the wall's corners in its photo, and asks
 * SolveWall to find the pose again from the marks, the photo's size and the wall's width. MarksOf
 * carries the data across, TrueFocal35 supplies the lens to expect or to pass in, and ExpectPose
 * compares the answer with the camera. The tests cover three sources of the focal length, then
 * small errors in the marks, and last marks that must be refused with a PhotoError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/photo/photo.h"
#include "platform/photo/wall_solve.h"
#include "support/yard_photo.h"

namespace platform {
namespace {

using parvel::testing::AimedAtWall;
using parvel::testing::YardCamera;
using parvel::testing::YardMarks;

// Leaving focal35 empty makes SolveWall find the lens by itself; the pose of the camera is not
// passed on in either case.
WallMarks MarksOf(const YardCamera& c, std::optional<double> focal35 = std::nullopt) {
  WallMarks m;
  m.points = YardMarks(c);
  m.photoWidth = c.width;
  m.photoHeight = c.height;
  m.wallWidth = c.wallWidth;
  m.focal35 = focal35;
  return m;
}

double TrueFocal35(const YardCamera& c) {
  // Half the height over the tangent of half the angle: 3000 pixels at 60 degrees give 1500 /
  // 0.577, about 2598 pixels.
  const double f = c.height * 0.5 / std::tan(c.verticalFov * 0.5 * math::kDeg2Rad);
  return Focal35FromPixels(f, c.width, c.height);
}

std::string Describe(const WallSolve& s) {
  return "height " + std::to_string(s.cameraHeight) + " distance " + std::to_string(s.distance) + " pitch " +
         std::to_string(s.pitch) + " yaw " + std::to_string(s.yaw) + " roll " + std::to_string(s.roll) +
         " focal35 " + std::to_string(s.focal35) + " wall " + std::to_string(s.wallHeight);
}

// Lengths may be off by 2 % of their true size, 3.2 cm for a camera 1.6 m up, and angles by half a
// degree. focalShare differs by test, because a lens that was passed in must come back almost
// exactly while one worked out from the marks may not.
void ExpectPose(const WallSolve& s, const YardCamera& c, double focalShare) {
  SCOPED_TRACE(Describe(s));
  EXPECT_NEAR(s.cameraHeight, c.position.y, 0.02 * c.position.y);
  const double distance = parvel::testing::kFacadeFront - c.position.z;
  EXPECT_NEAR(s.distance, distance, 0.02 * distance);
  EXPECT_NEAR(s.pitch, c.pitch, 0.5);
  EXPECT_NEAR(s.yaw, c.yaw, 0.5);
  EXPECT_NEAR(s.roll, c.roll, 0.5);
  EXPECT_NEAR(s.focal35, TrueFocal35(c), focalShare * TrueFocal35(c));
  EXPECT_NEAR(s.wallHeight, c.wallHeight, 0.02 * c.wallHeight);
}

// Cameras as customers hold them, aimed at a wall from the side and tilted up: standing and
// crouching, portrait and landscape, rolled a little, wide and long lenses, 1.5 to 12 million
// pixels.
const YardCamera kOblique[] = {
    AimedAtWall({{-3.f, 1.6f, 2.5f}, 0.f, 0.f, 0.f, 60.f, 4000, 3000, -3.f, 5.f, 5.f}),
    AimedAtWall({{3.f, 1.7f, 2.5f}, 0.f, 0.f, 2.f, 65.f, 3000, 4000, -2.5f, 5.f, 4.5f}, 5.f),
    AimedAtWall({{-3.f, 1.2f, 3.f}, 0.f, 0.f, -3.f, 75.f, 1500, 1000, -2.f, 5.f, 4.f}, 4.f),
    AimedAtWall({{3.5f, 1.5f, 3.5f}, 0.f, 0.f, 1.f, 70.f, 1000, 1500, -2.f, 4.f, 4.5f}, 6.f),
    AimedAtWall({{-4.f, 1.6f, 2.f}, 0.f, 0.f, 0.f, 58.f, 2000, 1500, -2.5f, 5.f, 5.f}),
};

TEST(WallSolveTest, RecoversTheCameraFromTheRightAnglesOfAnObliqueView) {
  for (const YardCamera& c : kOblique) {
    const WallSolve s = SolveWall(MarksOf(c));
    EXPECT_EQ(s.focalSource, WallSolve::FocalSource::RightAngles);
    ExpectPose(s, c, 0.03);
    EXPECT_LT(s.residual, 0.05);
  }
}

TEST(WallSolveTest, TakesTheFocalLengthFromExifExactly) {
  YardCamera straight;  // head-on: the right angles say nothing of the lens
  straight.position = {0.f, 1.6f, 1.f};
  straight.pitch = 6.f;
  // The oblique views could also give the lens by their right angles, so they show that a value
  // from EXIF takes precedence.
  for (YardCamera c : {straight, kOblique[0], kOblique[1]}) {
    const WallSolve s = SolveWall(MarksOf(c, TrueFocal35(c)));
    EXPECT_EQ(s.focalSource, WallSolve::FocalSource::Exif);
    ExpectPose(s, c, 1e-6);
    EXPECT_LT(s.residual, 0.05);
  }
}

TEST(WallSolveTest, AssumesAPhoneCameraWhereTheViewIsStraightOnAndSaysSo) {
  YardCamera c;
  c.position = {0.5f, 1.6f, 2.f};
  c.pitch = 5.f;
  // With no yaw the wall's foot and top stay parallel in the photo, so they have no vanishing
  // point from which to work out the lens.
  c.yaw = 0.f;
  // A phone's main camera: 26 mm across the diagonal of a 4:3 photo.
  c.verticalFov =
      static_cast<float>(2.0 * std::atan(240.0 * 0.5 / FocalPixelsFrom35(26.0, 320, 240)) * math::kRad2Deg);
  // The angle above reverses the sum in TrueFocal35: twice the arctangent of half the height, 120
  // pixels, over the focal length in pixels. So the assumed 26 mm is the true lens here and the
  // pose must fit.
  const WallSolve s = SolveWall(MarksOf(c));
  EXPECT_EQ(s.focalSource, WallSolve::FocalSource::Assumed);
  EXPECT_NE(s.note.find("26 mm"), std::string::npos);
  ExpectPose(s, c, 1e-3);
}

// A mark a few pixels off moves the camera by little in a phone's photo of 12 million pixels: with
// the lens known, and from the right angles of an oblique view.
TEST(WallSolveTest, MarksAFewPixelsOffMoveHeightAndDistanceLittle) {
  const YardCamera exif = kOblique[1];
  const YardCamera angles = kOblique[0];
  // Each row holds an x and a y shift for the four marks in turn; the first row moves mark 0 right
  // by 3 and mark 1 down by 3.
  const int moves[][8] = {{3, 0, 0, 3, -3, 0, 0, -3},
                          {-3, -3, 3, 3, 3, -3, -3, 3},
                          {0, 3, 0, 3, 0, -3, 0, -3},
                          {3, 3, 3, 3, -3, -3, -3, -3},
                          {-3, 0, 3, 0, 3, 0, -3, 0}};
  for (const auto& [c, focal] : {std::pair{exif, std::optional<double>(TrueFocal35(exif))},
                                 std::pair{angles, std::optional<double>()}}) {
    // The moved marks are compared with the solution for the exact ones, not with the true camera,
    // so the effect of the shift alone is measured.
    const WallSolve exact = SolveWall(MarksOf(c, focal));
    for (const auto& move : moves) {
      WallMarks m = MarksOf(c, focal);
      for (size_t i = 0; i < 4; ++i) m.points[i] += glm::dvec2(move[2 * i], move[2 * i + 1]);
      const WallSolve s = SolveWall(m);
      SCOPED_TRACE(Describe(s));
      EXPECT_NEAR(s.cameraHeight, exact.cameraHeight, 0.03 * exact.cameraHeight);
      EXPECT_NEAR(s.distance, exact.distance, 0.03 * exact.distance);
    }
  }
}

TEST(WallSolveTest, RefusesDegenerateMarksNamingTheFault) {
  // A sound quadrilateral in the order foot left, foot right, top right, top left; y grows
  // downwards, so the top has the smaller values. Cases spoil it by moving or swapping marks: 330
  // lies beyond the width of 320, and exchanging the two top marks makes the sides cross.
  const glm::dvec2 fl(100, 200), fr(220, 205), tr(215, 80), tl(105, 85);
  const struct {
    const char* what;
    std::array<glm::dvec2, 4> marks;
    const char* says;
  } cases[] = {
      {"outside the photo", {fl, fr, glm::dvec2(330, 80), tl}, "outside the photo"},
      {"negative", {fl, fr, tr, glm::dvec2(-1, 85)}, "outside the photo"},
      {"tiny", {glm::dvec2(100, 100), glm::dvec2(104, 100), glm::dvec2(104, 96), glm::dvec2(100, 96)}, "2 %"},
      {"on a line",
       {glm::dvec2(50, 200), glm::dvec2(150, 200), glm::dvec2(250, 200), glm::dvec2(150, 80)},
       "on a line"},
      {"all on a line",
       {glm::dvec2(50, 50), glm::dvec2(100, 100), glm::dvec2(150, 150), glm::dvec2(200, 200)},
       "line"},
      {"crossing", {fl, fr, tl, tr}, "cross"},
      {"the other way round", {fr, fl, tl, tr}, "wrong way"},
      {"a corner inside", {fl, fr, glm::dvec2(160, 170), tl}, "inside"},
      {"top below the foot", {tr, tl, fl, fr}, "below the foot"},
      {"on each other", {fl, fr, tr, glm::dvec2(216, 81)}, "on each other"},
      {"not a number", {fl, fr, tr, glm::dvec2(std::nan(""), 85)}, "not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WallMarks m;
    m.points = c.marks;
    m.photoWidth = 320;
    m.photoHeight = 240;
    m.wallWidth = 3.0;
    try {
      SolveWall(m);
      ADD_FAILURE() << "accepted";
    } catch (const PhotoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace platform
