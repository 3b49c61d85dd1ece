#pragma once
// Where a photo was taken from, solved from four marks of a rectangle on a house wall: a wall
// standing upright on level ground, marked at its foot where the product's two ends go and at
// the top edge above them (foot left, foot right, top right, top left, in pixels of the upright
// photo, origin top left). The pinhole has its principal point at the photo's centre and square
// pixels; its focal length comes from the EXIF 35 mm focal length where there is one, otherwise
// from the rectangle's right angles, and where the view is too straight-on for that a phone's
// main camera (26 mm) is taken. The pose is refined over the four marks by least squares.
//
// The solved scene: the wall's foot runs along +X from the foot-left mark at the origin, the
// wall stands in the plane z = 0 with its face towards -Z, the ground is y = 0 (the scene
// frame: Y up, left-handed, angles as platform/math has them).
#include <array>
#include <optional>
#include <string>

#include "platform/math/math.h"

namespace platform {

// A phone's main camera, in 35 mm terms.
inline constexpr double kAssumedFocal35 = 26.0;

struct WallMarks {
  std::array<glm::dvec2, 4> points;  // foot left, foot right, top right, top left
  int photoWidth = 0;                // the upright photo's pixels
  int photoHeight = 0;
  double wallWidth = 0.0;         // metres between the two foot marks
  std::optional<double> focal35;  // from the photo's EXIF
};

struct WallSolve {
  enum class FocalSource { Exif, RightAngles, Assumed };

  Vec3 cameraPosition{0.f};
  Quat cameraRotation = math::Identity();
  double focalPixels = 0.0;  // in pixels of the photo as marked
  double verticalFov = 0.0;  // degrees, across the photo's height
  FocalSource focalSource = FocalSource::Assumed;

  double cameraHeight = 0.0;  // metres above the ground
  double distance = 0.0;      // metres from the wall's plane
  double pitch = 0.0;         // degrees, positive when the camera looks up
  double yaw = 0.0;       // degrees between the camera's forward and the wall's normal, positive to the right
  double roll = 0.0;      // degrees, the scene's roll of the camera
  double focal35 = 0.0;   // millimetres
  double residual = 0.0;  // root mean square distance of the marks from the solved corners, pixels
  double wallHeight = 0.0;  // metres from the foot marks up to the top marks
  std::string note;         // said to the user: how the focal length was found, when assumed
};

// Throws PhotoError naming the fault: marks outside the photo, marks that span less than 2 % of
// it, three on a line, crossing sides, the wrong order, or marks no upright rectangle can make.
WallSolve SolveWall(const WallMarks& marks);

// The 35 mm equivalent of a focal length in pixels of a photo (by the diagonal), and back.
double Focal35FromPixels(double focalPixels, int width, int height);
double FocalPixelsFrom35(double focal35, int width, int height);

}  // namespace platform
