// The four marks of photo mode as a user types them (`--marks X1,Y1,...,X4,Y4`, then the photo's
// width and height, the wall's width in centimetres and a 35 mm focal length, split at "\x1f"),
// taken through the command's ranges into the camera solve: refused with a PhotoError, or a
// camera that can be drawn (every figure finite, a lens of a real angle, a wall of a height).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/photo/photo.h"
#include "platform/photo/wall_solve.h"
#include "platform/text/numbers.h"

namespace {

// A number as the command takes it: the invariant format, inside the option's range.
bool Number(std::string_view text, double min, double max, double& out) {
  const auto v = platform::ParseInvariantDouble(text);
  if (!v || !std::isfinite(*v) || *v < min || *v > max) return false;
  out = *v;
  return true;
}

bool Finite(const platform::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  const auto fields = parvel::fuzz::Fields(data, size, 5);
  platform::WallMarks marks;
  std::string_view list = fields[0];
  for (size_t i = 0; i < 8; ++i) {
    const size_t comma = list.find(',');
    double v = 0.0;
    if (!Number(list.substr(0, comma), -1e6, 1e6, v)) return 0;
    marks.points[i / 2][static_cast<int>(i % 2)] = v;
    if (i < 7 && comma == std::string_view::npos) return 0;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  double width = 1200, height = 1600, wallCm = 450, focal = 0;
  if (fields.size() > 1 && !Number(fields[1], 1, 16384, width)) return 0;
  if (fields.size() > 2 && !Number(fields[2], 1, 16384, height)) return 0;
  if (fields.size() > 3 && !Number(fields[3], 1, 100000, wallCm)) return 0;
  if (fields.size() > 4 && Number(fields[4], 1, 1000, focal)) marks.focal35 = focal;
  marks.photoWidth = static_cast<int>(width);
  marks.photoHeight = static_cast<int>(height);
  marks.wallWidth = wallCm / 100.0;
  try {
    const platform::WallSolve s = platform::SolveWall(marks);
    if (!Finite(s.cameraPosition) || !std::isfinite(s.cameraRotation.w) ||
        !std::isfinite(s.cameraRotation.x) || !std::isfinite(s.cameraRotation.y) ||
        !std::isfinite(s.cameraRotation.z))
      parvel::fuzz::Broken("a solved camera stands somewhere");
    if (!(s.focalPixels > 0.0) || !std::isfinite(s.focalPixels) ||
        !(s.verticalFov > 0.0 && s.verticalFov < 180.0))
      parvel::fuzz::Broken("a solved lens has a real angle");
    if (!(s.wallHeight > 0.0) || !std::isfinite(s.wallHeight) || !std::isfinite(s.distance) ||
        !std::isfinite(s.residual) || s.residual < 0.0)
      parvel::fuzz::Broken("a solved wall has a height and the marks a distance");
  } catch (const platform::PhotoError&) {
    // Refused marks name their fault; only a crash, a sanitizer report or a broken camera is a finding.
  }
  return 0;
}
