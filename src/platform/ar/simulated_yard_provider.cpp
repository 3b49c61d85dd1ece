/*
 * Plays plane tracking against a fixed yard by casting sight lines from the phone. The constructor
 * and Reset first build the surfaces, then one track per surface, matched by index. Update casts a
 * grid through Look, lets the hits find and grow tracks, and queues reports until TakePlaneChanges
 * hands them out; further random lines give the feature points. The random draws share one state,
 * rng_, so adding, dropping or moving a draw changes what follows in a seeded run.
 */
#include "platform/ar/simulated_yard_provider.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// 9 by 16 gives 144 lines per cast. A surface that falls between the lines counts as out of view.
constexpr int kGridColumns = 9;
constexpr int kGridRows = 16;
}  // namespace

SimulatedYardProvider::SimulatedYardProvider(Environment environment)
    : env_(std::move(environment)), settings_(env_.tracking) {
  device_ = {env_.startPose.position, env_.startPose.rotation()};
  BuildSurfaces();
  ResetTracks();
}

std::unique_ptr<SimulatedYardProvider> SimulatedYardProvider::FromFile(const std::filesystem::path& file) {
  return std::make_unique<SimulatedYardProvider>(Environment::Load(file));
}

// Has to be followed by ResetTracks, since tracks_ is indexed like surfaces_. The grid is marked
// stale because its hit counts belong to the old list.
void SimulatedYardProvider::BuildSurfaces() {
  gridValid_ = false;
  surfaces_.clear();
  occluders_.clear();
  const float groundY = env_.ground.center.y;
  for (const EnvironmentSurface* s : env_.AllSurfaces()) {
    Surface out;
    out.name = s->name;
    out.center = s->center;
    out.rotation = s->rotation();
    out.half = s->size * 0.5f;
    // The ground is told by its address, so AllSurfaces must hand out pointers into env_ itself,
    // not copies.
    out.solid = s != &env_.ground;
    out.solidBottom = groundY;
    surfaces_.push_back(out);
  }
  for (size_t i = 0; i < env_.house.size(); ++i) {
    const auto& b = env_.house[i];
    occluders_.push_back({b.center, b.rotation(), b.size * 0.5f});
    // With several facade boxes the last one wins.
    if (b.facade) facadeBox_ = static_cast<int>(i);
  }
  if (settings_.detectVertical && facadeBox_ >= 0) {
    // The face of the facade box that looks most towards where the phone starts.
    const auto& b = env_.house[facadeBox_];
    const Quat r = b.rotation();
    const Vec3 toStart = env_.startPose.position - b.center;
    const Vec3 axes[4] = {math::kForward, -math::kForward, math::kRight, -math::kRight};
    Vec3 best = axes[0];
    for (const Vec3& a : axes)
      if (glm::dot(r * a, toStart) > glm::dot(r * best, toStart)) best = a;
    const Vec3 n = r * best;
    // Decides which box dimension is depth and which is width. A box 10 wide, 6 high and 8 deep,
    // seen along its z, gets a face 4 m from its centre with half size (5, 3).
    const bool alongZ = std::abs(best.z) > 0.5f;
    Surface face;
    face.name = b.name;
    face.vertical = true;
    face.center = b.center + n * (alongZ ? b.size.z : b.size.x) * 0.5f;
    face.rotation = math::LookRotation(math::kUp, n);  // local z up the wall, local y out of it
    face.half = Vec2((alongZ ? b.size.x : b.size.z) * 0.5f, b.size.y * 0.5f);
    surfaces_.push_back(face);
  }
}

void SimulatedYardProvider::ResetTracks() {
  // Restarts the random sequence, so a Reset with unchanged settings draws the same detection
  // delays again.
  rng_ = settings_.seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  tracks_.assign(surfaces_.size(), Track{});
  // With the default settings the delay lies between 0.85 and 1.15 seconds.
  for (auto& t : tracks_)
    t.detectAfter =
        std::max(0.f, settings_.detectionSeconds + Uniform(-1.f, 1.f) * settings_.detectionJitter);
  changes_ = {};
  points_ = {};
}

void SimulatedYardProvider::Reset() {
  BuildSurfaces();
  ResetTracks();
}

void SimulatedYardProvider::SetDevicePose(const Pose& pose) {
  // A pose that is not finite, or a rotation too short to normalise, is dropped and the previous
  // pose stays.
  if (!math::IsFinite(pose.position) || !math::IsFinite(pose.rotation) || glm::length(pose.rotation) < 1e-6f)
    return;
  device_ = {pose.position, glm::normalize(pose.rotation)};
}

void SimulatedYardProvider::AimAt(const Vec3& position, const Vec3& target) {
  SetDevicePose({position, math::LookRotation(target - position, math::kUp)});
}

uint64_t SimulatedYardProvider::NextRandom() {
  // splitmix64: small, fast and the same on every platform.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float SimulatedYardProvider::Uniform(float lo, float hi) {
  // The top 53 bits divided by 2^53 fill a double exactly, giving a value from 0 to just under 1.
  // The cast to float can round that up to 1, so hi itself may be returned.
  const double u = static_cast<double>(NextRandom() >> 11) * (1.0 / 9007199254740992.0);
  return lo + static_cast<float>(u) * (hi - lo);
}

TrackableId SimulatedYardProvider::NewId() {
  TrackableId id{NextRandom(), NextRandom()};
  // The all-zero id means none, so a found plane must not get it.
  if (id.IsZero()) id.subId2 = 1;
  return id;
}

float SimulatedYardProvider::ErrorAmplitude(float age) const {
  const float initial = std::max(0.f, settings_.heightError);
  // Settled is capped at the initial amplitude, so the error cannot grow with age. With the
  // defaults it is 2 cm at age 0, about 8 mm after 1.5 s and about 3.6 mm after 3 s.
  const float settled = std::min(std::max(0.f, settings_.settledHeightError), initial);
  return settled + (initial - settled) * std::exp(-age / std::max(1e-3f, settings_.settleSeconds));
}

bool SimulatedYardProvider::Look(const Ray& ray, Sight& sight) const {
  // Starting at maxRange makes the range just another nearest hit to beat; each later hit has to
  // be nearer than the best so far.
  float best = settings_.maxRange;
  int what = -1;
  bool any = false;
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    const Surface& s = surfaces_[i];
    if (s.solid) {
      // A raised surface is a solid block; only its top counts as the surface.
      const float h = (s.center.y - s.solidBottom) * 0.5f;
      const OrientedBox block{s.center - Vec3(0.f, h, 0.f), s.rotation, Vec3(s.half.x, h, s.half.y)};
      float d = 0.f;
      if (RaycastBox(ray, block, d) && d > 0.f && d < best) {
        best = d;
        any = true;
        // A hit on the side still blocks the view but yields -1. The millimetre of slack absorbs
        // rounding on the top face.
        what = ray.GetPoint(d).y >= s.center.y - 1e-3f ? static_cast<int>(i) : -1;
      }
      continue;
    }
    const Vec3 n = s.rotation * math::kUp;
    float d = 0.f;
    // Flat surfaces are one-sided: a line running along the normal, or parallel to the plane,
    // passes through.
    if (glm::dot(ray.direction, n) >= 0.f || !Plane(n, s.center).Raycast(ray, d) || d >= best) continue;
    // In the surface's own frame y is the normal, so the bounds test needs only x and z.
    const Vec3 local = glm::inverse(s.rotation) * (ray.GetPoint(d) - s.center);
    if (std::abs(local.x) > s.half.x || std::abs(local.z) > s.half.y) continue;
    best = d;
    what = static_cast<int>(i);
    any = true;
  }
  for (size_t b = 0; b < occluders_.size(); ++b) {
    float d = 0.f;
    // The facade's trackable face lies on the box; the face is preferred when they coincide.
    if (RaycastBox(ray, occluders_[b], d) && d > 0.f && d < best - 1e-4f) {
      best = d;
      what = -1;
      any = true;
    }
  }
  if (!any) return false;
  sight.distance = best;
  sight.surface = what;
  sight.point = ray.GetPoint(best);
  return true;
}

float SimulatedYardProvider::TanHalfFieldOfView(const ARViewParams& view) {
  return std::tan(view.verticalFieldOfView * 0.5f * math::kDeg2Rad);
}

Ray SimulatedYardProvider::ViewRay(const ARViewParams& view, float t, float u, float v) const {
  // A point of the image plane one metre ahead. At 60 degrees t is 0.577, so v = 1 lies 0.577 m
  // up; with aspect 0.5, u = 1 lies 0.289 m to the right.
  const Vec3 c((u * 2.f - 1.f) * t * view.aspect, (v * 2.f - 1.f) * t, 1.f);
  return {device_.position, glm::normalize(device_.rotation * c)};
}

BoundedPlane SimulatedYardProvider::Report(size_t i) const {
  const Surface& s = surfaces_[i];
  const Track& t = tracks_[i];
  const Vec3 local(t.rectCenter.x, 0.f, t.rectCenter.y);
  const Vec3 n = s.rotation * math::kUp;
  BoundedPlane p;
  p.trackableId = t.id;
  // The rectangle's centre is moved along the normal by the height error, so a vertical face errs
  // in depth instead.
  p.pose = {s.center + s.rotation * local + n * t.error, s.rotation};
  p.extents = t.rectHalf;
  p.alignment = s.vertical ? PlaneAlignment::Vertical : PlaneAlignment::HorizontalUp;
  return p;
}

void SimulatedYardProvider::Update(float dt, const ARViewParams& view) {
  if (!running_) return;
  dt = std::max(0.f, dt);
  // What is in view: a grid of sight lines through the image, cast again only when the phone or
  // its view has changed (the yard stands still).
  const float tanHalf = TanHalfFieldOfView(view);
  std::vector<int>& hitsOn = hitsOn_;
  std::vector<Vec2>& hitSum = hitSum_;
  // The comparison is exact, so the slightest movement casts the grid again. The range is compared
  // too because settings() lets callers change it between frames.
  const bool sameView = gridValid_ && gridPose_.position == device_.position &&
                        gridPose_.rotation == device_.rotation &&
                        gridView_.verticalFieldOfView == view.verticalFieldOfView &&
                        gridView_.aspect == view.aspect && gridRange_ == settings_.maxRange;
  if (!sameView) {
    hitsOn.assign(surfaces_.size(), 0);
    hitSum.assign(surfaces_.size(), Vec2(0.f));
    for (int r = 0; r < kGridRows; ++r)
      for (int c = 0; c < kGridColumns; ++c) {
        // Lines go through cell centres: the first column is at u = 0.056, the last at 0.944.
        const float u = (static_cast<float>(c) + 0.5f) / kGridColumns;
        const float v = (static_cast<float>(r) + 0.5f) / kGridRows;
        Sight s;
        if (!Look(ViewRay(view, tanHalf, u, v), s) || s.surface < 0) continue;
        const Surface& surf = surfaces_[s.surface];
        const Vec3 local = glm::inverse(surf.rotation) * (s.point - surf.center);
        ++hitsOn[s.surface];
        hitSum[s.surface] += Vec2(local.x, local.z);
      }
    gridPose_ = device_;
    gridView_ = view;
    gridRange_ = settings_.maxRange;
    gridValid_ = true;
  }

  for (size_t i = 0; i < surfaces_.size(); ++i) {
    Track& t = tracks_[i];
    const Surface& s = surfaces_[i];
    const bool inView = hitsOn[i] > 0;
    if (!t.found) {
      if (!inView) continue;
      // Time in view adds up over separate glimpses; looking away pauses the count without
      // clearing it.
      t.seen += dt;
      if (t.seen < t.detectAfter) continue;
      t.found = true;
      t.id = NewId();
      // The first rectangle is centred on the mean hit, then pushed inside the surface. With a
      // half size of 2 m and a rectangle of 0.3 m, the centre may lie up to 1.7 m from the middle.
      t.rectHalf = glm::min(Vec2(settings_.initialHalfSize), s.half);
      t.rectCenter =
          glm::clamp(hitSum[i] / static_cast<float>(hitsOn[i]), -(s.half - t.rectHalf), s.half - t.rectHalf);
      // The first error is at least half the amplitude, either way: 1 to 2 cm by default.
      t.error = ErrorAmplitude(0.f) * (Uniform(0.f, 1.f) < 0.5f ? -1.f : 1.f) * Uniform(0.5f, 1.f);
      t.framesSinceUpdate = 0;
      changes_.added.push_back(Report(i));
      continue;
    }
    // Age and the frame count run on out of view, so a plane seen again may be updated at once and
    // with a smaller error.
    t.age += dt;
    ++t.framesSinceUpdate;
    if (!inView) continue;
    // Grows about the part in view, within the real surface.
    const Vec2 before = t.rectHalf;
    // At 0.8 m per second a half size of 0.3 m reaches 2 m after about 2.1 s in view.
    t.rectHalf = glm::min(t.rectHalf + Vec2(settings_.growthPerSecond * dt), s.half);
    // The room for the centre shrinks as the rectangle grows, which draws it to the surface's
    // middle by full size.
    t.rectCenter = glm::clamp(t.rectCenter, -(s.half - t.rectHalf), s.half - t.rectHalf);
    t.grew = t.grew || t.rectHalf != before;
    // A setting of zero or less means an update on every frame in view.
    if (t.framesSinceUpdate < std::max(1, settings_.updateEveryFrames)) continue;
    t.framesSinceUpdate = 0;
    t.error = ErrorAmplitude(t.age) * Uniform(-1.f, 1.f);
    t.grew = false;
    // Reports pile up until they are taken, so one plane can be listed several times.
    changes_.updated.push_back(Report(i));
  }

  // Feature points on whatever is in view.
  points_.positions.clear();
  points_.identifiers.clear();
  points_.confidenceValues.clear();
  // The setting counts attempts: lines that hit nothing add no point. House walls and block sides
  // do yield points.
  for (int k = 0; k < settings_.featurePointsPerFrame; ++k) {
    const float u = Uniform(0.f, 1.f), v = Uniform(0.f, 1.f);
    Sight s;
    if (!Look(ViewRay(view, tanHalf, u, v), s)) continue;
    points_.positions.push_back(s.point);
    // Numbers are not reused, and Reset does not restart them.
    points_.identifiers.push_back(nextPointId_++);
    points_.confidenceValues.push_back(Uniform(0.4f, 1.f));
  }
}

// The returned lists stay as they are until the next call, which swaps them back and clears them
// for reuse.
const PlaneChanges& SimulatedYardProvider::TakePlaneChanges() {
  // The two sets of lists take turns, so that reporting keeps its storage.
  std::swap(taken_, changes_);
  changes_.added.clear();
  changes_.updated.clear();
  changes_.removed.clear();
  return taken_;
}

}  // namespace platform
