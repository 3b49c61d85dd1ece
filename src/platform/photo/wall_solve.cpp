/*
 * Finds where a camera stood from four marks round a rectangle of known width on a wall. SolveWall
 * checks the marks, centres and scales them, and settles a focal length: given, measured from the
 * right angles, or assumed. PoseFromHomography then makes a first pose from it, which Refinement
 * improves by least squares before it is turned into the scene's axes. Between those steps the
 * marks and the focal length are shares of the photo's long side; both must stay in the same unit
 * until the results are scaled back to pixels. Unusable input ends in a PhotoError.
 */
#include "platform/photo/wall_solve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <Eigen/Dense>

#include "platform/photo/photo.h"

namespace platform {

namespace {

using Eigen::Matrix3d;
using Eigen::Vector2d;
using Eigen::Vector3d;

constexpr double kFilmDiagonal = 43.266615305567875;  // mm, of 36 x 24
constexpr double kMinSpan = 0.02;                     // of the photo, across and up
constexpr double kMinCornerSine = 0.026;              // 1.5 degrees: three marks on a line
// How far the right angles may leave the focal length uncertain, as a share of it, when every
// mark is off by the photo's marking uncertainty (a 2000th of its long side, two pixels at least).
constexpr double kMaxFocalSpread = 0.03;
constexpr double kMarkUncertainty = 0.0005;
constexpr double kMinMarkUncertainty = 2.0;

using Quad = std::array<Vector2d, 4>;

double Cross(const Vector2d& a, const Vector2d& b) {
  return a.x() * b.y() - a.y() * b.x();
}

// True only for a proper crossing: each segment's ends lie strictly on opposite sides of the
// other. Segments that merely touch or lie on one line do not count.
bool SegmentsCross(const Vector2d& a, const Vector2d& b, const Vector2d& c, const Vector2d& d) {
  const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// In the order of the marks, which the corner order in SquareHomography and Project must match.
const char* kNames[4] = {"foot left", "foot right", "top right", "top left"};

// The order of the checks matters. Comparisons with NaN are false, so a NaN would slip through the
// bounds test if finiteness were not tested first, and the spacing test keeps the edge lengths
// that are divided by later above zero.
void CheckMarks(const WallMarks& m, const Quad& q) {
  const double w = m.photoWidth, h = m.photoHeight;
  for (int i = 0; i < 4; ++i) {
    const Vector2d& p = q[static_cast<size_t>(i)];
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
      throw PhotoError(fmt::format("the {} mark is not a number", kNames[i]));
    if (p.x() < 0 || p.y() < 0 || p.x() > w || p.y() > h)
      throw PhotoError(fmt::format("the {} mark ({:.0f}, {:.0f}) lies outside the photo of {} x {} pixels",
                                   kNames[i], p.x(), p.y(), m.photoWidth, m.photoHeight));
  }
  Vector2d lo = q[0], hi = q[0];
  for (const auto& p : q) lo = lo.cwiseMin(p), hi = hi.cwiseMax(p);
  if (hi.x() - lo.x() < kMinSpan * w || hi.y() - lo.y() < kMinSpan * h)
    throw PhotoError(fmt::format(
        "the marks span {:.0f} x {:.0f} pixels, less than 2 % of the photo ({:.0f} x {:.0f} at least): mark "
        "a larger rectangle",
        hi.x() - lo.x(), hi.y() - lo.y(), kMinSpan * w, kMinSpan * h));
  for (int i = 0; i < 4; ++i) {
    const Vector2d& a = q[static_cast<size_t>(i)];
    for (int j = i + 1; j < 4; ++j)
      if ((q[static_cast<size_t>(j)] - a).norm() < kMinSpan * std::min(w, h))
        throw PhotoError(fmt::format("the {} and {} marks lie almost on each other", kNames[i], kNames[j]));
  }
  if (SegmentsCross(q[0], q[1], q[2], q[3]) || SegmentsCross(q[1], q[2], q[3], q[0]))
    throw PhotoError(
        "the marks cross: mark the foot left, the foot right, then the top right and the top left above "
        "them");
  // Counts the corners that turn in the expected direction. Foot left (0, 100), foot right (100,
  // 100), top right (100, 0) have edges (100, 0) and (0, -100), whose cross product is negative,
  // so the corner counts. Four make a convex outline in the right order, none the reverse order,
  // and anything between a dented one.
  int clockwise = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Vector2d e1 = q[(i + 1) % 4] - q[i], e2 = q[(i + 2) % 4] - q[(i + 1) % 4];
    const double s = Cross(e1, e2) / (e1.norm() * e2.norm());
    if (std::abs(s) < kMinCornerSine)
      throw PhotoError(fmt::format("the {}, {} and {} marks lie on a line", kNames[i], kNames[(i + 1) % 4],
                                   kNames[(i + 2) % 4]));
    clockwise += s < 0 ? 1 : 0;  // on the photo, y down: the expected order turns this way
  }
  if (clockwise == 0)
    throw PhotoError(
        "the marks go round the wrong way: mark the foot left, the foot right, then the top right "
        "and the top left");
  if (clockwise != 4)
    throw PhotoError("one mark lies inside the others' corner: the marks cannot be a rectangle on the wall");
  // A rectangle marked upside down passes the turning test, so the mean heights are compared; y
  // grows downwards, hence the foot must have the larger sum.
  if (q[0].y() + q[1].y() <= q[2].y() + q[3].y())
    throw PhotoError("the top marks lie below the foot marks: mark the wall's foot first");
}

// The homography taking the unit square (0,0) (1,0) (1,1) (0,1) to the marks.
Matrix3d SquareHomography(const Quad& q) {
  static const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Eigen::Matrix<double, 8, 8> a;
  Eigen::Matrix<double, 8, 1> b;
  for (int i = 0; i < 4; ++i) {
    const double x = sq[i][0], y = sq[i][1], u = q[static_cast<size_t>(i)].x(),
                 v = q[static_cast<size_t>(i)].y();
    // Each mark gives two linear equations in the eight unknowns, from u * (h6 * x + h7 * y + 1) =
    // h0 * x + h1 * y + h2 and the same for v. The ninth element is fixed at 1, which works
    // because corner (0, 0) lands on a finite mark.
    a.row(2 * i) << x, y, 1, 0, 0, 0, -u * x, -u * y;
    a.row(2 * i + 1) << 0, 0, 0, x, y, 1, -v * x, -v * y;
    b(2 * i) = u;
    b(2 * i + 1) = v;
  }
  const Eigen::Matrix<double, 8, 1> h = a.fullPivLu().solve(b);
  Matrix3d m;
  m << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), 1.0;
  return m;
}

// From the square's right angle: the two vanishing directions are perpendicular.
std::optional<double> FocalFromRightAngle(const Quad& q) {
  const Matrix3d hm = SquareHomography(q);
  // These columns are the images of the wall's two directions. With the marks centred on the
  // principal point, perpendicularity reads (ax * bx + ay * by) / f^2 + az * bz = 0, which is
  // solved for f. Marks that are not centred would give a wrong result.
  const Vector3d a = hm.col(0), b = hm.col(1);
  const double d = a.z() * b.z();
  // Near zero when a side of the rectangle is parallel to the image plane: its vanishing point is
  // at infinity and the focal length cannot be told.
  if (std::abs(d) < 1e-14) return std::nullopt;
  const double f2 = -(a.x() * b.x() + a.y() * b.y()) / d;
  // Written as a negation so that NaN is refused as well.
  if (!(f2 > 0.0) || !std::isfinite(f2)) return std::nullopt;
  return std::sqrt(f2);
}

struct Pose {
  Matrix3d r;  // wall to camera (x right, y down, z forward)
  // The foot left corner as the camera sees it, in the unit of the wall's width.
  Vector3d t;
  double height = 0.0;  // of the rectangle
};

Pose PoseFromHomography(const Quad& q, double f, double wallWidth) {
  const Matrix3d m = Eigen::Vector3d(1.0 / f, 1.0 / f, 1.0).asDiagonal() * SquareHomography(q);
  Vector3d a1 = m.col(0), a2 = m.col(1);
  const double n1 = a1.norm(), n2 = a2.norm();
  // The columns are the two sides and the position, all times one unknown factor. The known width
  // fixes it: a first column of length 2 for a width of 8 gives 0.25, and a second of length 0.75
  // then means a height of 3.
  const double lambda = n1 / wallWidth;
  Vector3d r1 = a1 / n1, r2 = a2 / n2, t = m.col(2) / lambda;
  if (t.z() < 0) r1 = -r1, r2 = -r2, t = -t;
  Matrix3d r;
  r.col(0) = r1;
  r.col(1) = r2;
  r.col(2) = r1.cross(r2);
  // Marks that are slightly off leave r1 and r2 not quite perpendicular; the decomposition gives
  // the nearest orthogonal matrix, and the sign flip below makes it a rotation instead of a mirror
  // image.
  Eigen::JacobiSVD<Matrix3d> svd(r, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Matrix3d u = svd.matrixU();
  if ((u * svd.matrixV().transpose()).determinant() < 0) u.col(2) = -u.col(2);
  return {u * svd.matrixV().transpose(), t, n2 / lambda};
}

// Least squares over the pose, the rectangle's height and (when free) the focal length.
class Refinement {
 public:
  Refinement(const Quad& q, double wallWidth, bool freeFocal) : q_(q), w_(wallWidth), freeFocal_(freeFocal) {}

  // Damped least squares (Levenberg-Marquardt). `pose` and `f` are the starting guess and are
  // overwritten with the result. r0_ and f0_ have to be set before the first call of Residuals,
  // which reads them.
  void Run(Pose& pose, double& f) {
    r0_ = pose.r;
    const int n = freeFocal_ ? 8 : 7;
    Eigen::VectorXd p(n);
    // Layout of p: 0 to 2 a rotation vector applied on top of r0_, 3 to 5 the translation, 6 the
    // height, 7 the logarithm of the focal length when it is free. The logarithm keeps the focal
    // length positive whatever the step.
    p.head<7>() << 0, 0, 0, pose.t, pose.height;
    if (freeFocal_) p(7) = std::log(f);
    f0_ = f;
    double mu = 1e-3;
    Eigen::VectorXd r = Residuals(p);
    double cost = r.squaredNorm();
    for (int it = 0; it < 100 && cost > 1e-24; ++it) {
      Eigen::MatrixXd j(8, n);
      for (int k = 0; k < n; ++k) {
        // Central differences, with a step that grows with the parameter but never falls below
        // 1e-7.
        const double step = 1e-7 * std::max(1.0, std::abs(p(k)));
        Eigen::VectorXd a = p, b = p;
        a(k) += step;
        b(k) -= step;
        j.col(k) = (Residuals(a) - Residuals(b)) / (2 * step);
      }
      const Eigen::MatrixXd jtj = j.transpose() * j;
      const Eigen::VectorXd g = j.transpose() * r;
      bool better = false;
      for (int tries = 0; tries < 12 && !better; ++tries) {
        Eigen::MatrixXd a = jtj;
        // The damping follows each parameter's own scale; the floor keeps a parameter without
        // effect from making the system singular.
        a.diagonal() += mu * jtj.diagonal().cwiseMax(1e-12);
        const Eigen::VectorXd dp = a.ldlt().solve(-g);
        const Eigen::VectorXd cand = p + dp;
        const Eigen::VectorXd rc = Residuals(cand);
        const double c = rc.squaredNorm();
        // Only a step that lowers the cost is taken, and then p, r and cost change together.
        // Damping eases after success and grows tenfold after failure; twelve failures in a row
        // end the search.
        if (std::isfinite(c) && c < cost) {
          const double gain = cost - c;
          p = cand, r = rc, cost = c, better = true;
          mu = std::max(mu * 0.3, 1e-12);
          // Ends the outer loop once the gain is negligible.
          if (gain < 1e-16 * std::max(cost, 1e-30)) it = 100;
        } else {
          mu *= 10;
        }
      }
      if (!better) break;
    }
    pose.r = Rotation(p);
    pose.t = p.segment<3>(3);
    pose.height = p(6);
    f = Focal(p);
  }

  // Root mean square distance of the marks from the projected corners, in the quad's units.
  double Rms(const Pose& pose, double f) const {
    double sum = 0.0;
    for (size_t i = 0; i < 4; ++i) sum += (Project(pose.r, pose.t, pose.height, f, i) - q_[i]).squaredNorm();
    return std::sqrt(sum / 4.0);
  }

 private:
  Matrix3d Rotation(const Eigen::VectorXd& p) const {
    const Vector3d w = p.head<3>();
    const double a = w.norm();
    // Without this the axis w / a would divide by zero, as it would on the first call, where the
    // rotation vector is zero.
    if (a < 1e-15) return r0_;
    return Eigen::AngleAxisd(a, w / a).toRotationMatrix() * r0_;
  }
  double Focal(const Eigen::VectorXd& p) const { return freeFocal_ ? std::exp(p(7)) : f0_; }
  Vector2d Project(const Matrix3d& r, const Vector3d& t, double h, double f, size_t i) const {
    const Vector3d corner(i == 1 || i == 2 ? w_ : 0.0, i >= 2 ? h : 0.0, 0.0);
    const Vector3d c = r * corner + t;
    const double z = std::abs(c.z()) < 1e-12 ? 1e-12 : c.z();
    return Vector2d(f * c.x() / z, f * c.y() / z);
  }
  Eigen::VectorXd Residuals(const Eigen::VectorXd& p) const {
    const Matrix3d r = Rotation(p);
    const Vector3d t = p.segment<3>(3);
    Eigen::VectorXd out(8);
    for (size_t i = 0; i < 4; ++i)
      out.segment<2>(static_cast<Eigen::Index>(2 * i)) = Project(r, t, p(6), Focal(p), i) - q_[i];
    return out;
  }

  Quad q_;
  double w_;
  bool freeFocal_;
  Matrix3d r0_;
  double f0_ = 1.0;
};

// Brings an angle into [-180, 180): 350 becomes -10, and 180 becomes -180.
double Wrap180(double degrees) {
  double d = std::fmod(degrees + 180.0, 360.0);
  if (d < 0) d += 360.0;
  return d - 180.0;
}

}  // namespace

// Converts by the ratio of the diagonals: 3000 pixels on a 4000 x 3000 photo (diagonal 5000) are
// about 26 mm.
double Focal35FromPixels(double focalPixels, int width, int height) {
  return focalPixels * kFilmDiagonal / std::hypot(static_cast<double>(width), static_cast<double>(height));
}
double FocalPixelsFrom35(double focal35, int width, int height) {
  return focal35 * std::hypot(static_cast<double>(width), static_cast<double>(height)) / kFilmDiagonal;
}

WallSolve SolveWall(const WallMarks& m) {
  if (m.photoWidth <= 0 || m.photoHeight <= 0)
    throw PhotoError(fmt::format("a photo of {} x {} pixels cannot be marked", m.photoWidth, m.photoHeight));
  if (!std::isfinite(m.wallWidth) || m.wallWidth <= 0.0)
    throw PhotoError("the wall's width must be a length above zero");
  if (m.focal35 && (!std::isfinite(*m.focal35) || *m.focal35 <= 0.0))
    throw PhotoError("the 35 mm focal length must be a length above zero");
  Quad px;
  for (size_t i = 0; i < 4; ++i) px[i] = Vector2d(m.points[i].x, m.points[i].y);
  CheckMarks(m, px);

  // Centred on the principal point and scaled by the long side, so that the numbers stay near 1.
  const double scale = std::max(m.photoWidth, m.photoHeight);
  const Vector2d centre(m.photoWidth * 0.5, m.photoHeight * 0.5);
  Quad q;
  for (size_t i = 0; i < 4; ++i) q[i] = (px[i] - centre) / scale;

  WallSolve out;
  double f = 0.0;
  if (m.focal35) {
    f = FocalPixelsFrom35(*m.focal35, m.photoWidth, m.photoHeight) / scale;
    out.focalSource = WallSolve::FocalSource::Exif;
  } else if (const auto est = FocalFromRightAngle(q)) {
    // Trusted only where marks a little off would not move it far.
    const double sigma = std::max(kMinMarkUncertainty, kMarkUncertainty * scale) / scale;
    // Sums the variance over the eight coordinates, each moved by sigma both ways with half
    // weight. Sigma is 2 pixels for a long side of up to 4000 and 4 pixels for 8000.
    double spread = 0.0;
    bool stable = true;
    for (size_t i = 0; i < 4 && stable; ++i)
      for (int axis = 0; axis < 2 && stable; ++axis)
        for (const double sign : {-1.0, 1.0}) {
          Quad moved = q;
          moved[i](axis) += sign * sigma;
          const auto g = FocalFromRightAngle(moved);
          if (!g) {
            // One shifted set without a focal length is enough to distrust the estimate.
            stable = false;
            break;
          }
          spread += (*g - *est) * (*g - *est) * 0.5;
        }
    const double f35 = Focal35FromPixels(*est * scale, m.photoWidth, m.photoHeight);
    // An estimate of 0.75 may spread by 0.0225 at most, and has to be plausible as a lens besides.
    if (stable && std::sqrt(spread) <= kMaxFocalSpread * *est && f35 >= 10.0 && f35 <= 300.0) {
      f = *est;
      out.focalSource = WallSolve::FocalSource::RightAngles;
    }
  }
  // Still zero when there was no given focal length and no estimate was accepted.
  if (f <= 0.0) {
    f = FocalPixelsFrom35(kAssumedFocal35, m.photoWidth, m.photoHeight) / scale;
    out.focalSource = WallSolve::FocalSource::Assumed;
    out.note =
        "the photo is taken too straight at the wall to measure its lens: a phone's main camera (26 mm) is "
        "assumed";
  }

  Pose pose = PoseFromHomography(q, f, m.wallWidth);
  // Only a measured focal length is refined along with the pose; a given or assumed one stays
  // fixed.
  Refinement refine(q, m.wallWidth, out.focalSource == WallSolve::FocalSource::RightAngles);
  refine.Run(pose, f);
  out.residual = refine.Rms(pose, f) * scale;

  // The camera in the wall's frame (x along the foot, y up, z out of the wall).
  const Vector3d c = -pose.r.transpose() * pose.t;
  // The matrix takes wall to camera, so its rows are the camera's axes seen from the wall, and
  // -r^T * t is the point it maps to the camera's origin.
  const Vector3d down = pose.r.row(1).transpose(), forward = pose.r.row(2).transpose();
  if (!(pose.height > 0.0) || !(c.z() > 0.0) || !std::isfinite(c.norm()))
    throw PhotoError(
        "no camera in front of the wall sees these marks as a rectangle: check the marks' order");
  if (c.y() < 0.0)
    throw PhotoError(
        "these marks put the camera under the ground: the foot marks must lie where the wall meets "
        "level ground");
  // Negating z changes to the scene's handedness: the wall stays at z = 0 and the camera comes to
  // lie at negative z.
  const auto scene = [](const Vector3d& v) {
    return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(-v.z()));
  };
  out.cameraPosition = scene(c);
  out.cameraRotation = math::LookRotation(scene(forward), scene(-down));
  // The scene's Euler angles (pitch about x is positive looking down there).
  const Vec3 euler = math::ToEuler(out.cameraRotation);
  // Negated so that a positive pitch means looking up.
  out.pitch = -Wrap180(euler.x);
  out.yaw = Wrap180(euler.y);
  out.roll = Wrap180(euler.z);
  out.cameraHeight = c.y();
  out.distance = c.z();
  out.focalPixels = f * scale;
  out.focal35 = Focal35FromPixels(out.focalPixels, m.photoWidth, m.photoHeight);
  // Half the photo's height over the focal length is the tangent of half the angle: 3000 pixels
  // high at a focal length of 3000 gives about 53 degrees.
  out.verticalFov = 2.0 * std::atan(m.photoHeight * 0.5 / out.focalPixels) * 180.0 / 3.14159265358979323846;
  out.wallHeight = pose.height;
  return out;
}

}  // namespace platform
