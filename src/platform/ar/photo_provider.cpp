/*
 * Plays the tracker for a still photo: the first Update while running reports a ground and a wall
 * computed from the solved camera, and later ones do nothing until Reset. FitScale is the one
 * measure shared by the drawn image, the field of view and the two pixel conversions, which keeps
 * marks, planes and picture in line on the screen. Image keeps the fitted texture and reads the
 * photo through its owner.
 */
#include "platform/ar/photo_provider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

// The photo fitted into the camera's screen, made again only when the screen's size changes.
class PhotoProvider::Image : public CameraImage {
 public:
  explicit Image(const PhotoProvider& owner) : owner_(owner) {}
  void Fill(const Camera& camera, BackgroundDraw& out) override {
    if (!frame_ || frame_->width != camera.pixelWidth || frame_->height != camera.pixelHeight) Make(camera);
    out = {};
    out.image = frame_;
  }

 private:
  void Make(const Camera& camera) {
    const Photo& p = *owner_.photo_;
    const int w = std::max(1, camera.pixelWidth), h = std::max(1, camera.pixelHeight);
    const double k = owner_.FitScale(w, h);
    PhotoFit fit;
    // Rounding could give 0 or one pixel too many; the clamp keeps the copy below inside the
    // texture.
    fit.width = std::clamp(static_cast<int>(std::lround(p.width * k)), 1, w);
    fit.height = std::clamp(static_cast<int>(std::lround(p.height * k)), 1, h);
    fit.scale = k;
    const std::vector<uint8_t> shown = ResamplePixels(p.rgba, p.width, p.height, fit, 1.0);
    auto t = std::make_shared<Texture>();
    t->name = "photo";
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // Sets each alpha byte, which makes the bars opaque black.
    for (size_t i = 3; i < t->rgba.size(); i += 4) t->rgba[i] = 255;
    // A 4000 x 3000 photo on a 1000 x 2000 screen has k = 0.25 and is drawn 1000 x 750, so x0 is 0
    // and y0 is 625.
    const int x0 = (w - fit.width) / 2, y0 = (h - fit.height) / 2;
    for (int y = 0; y < fit.height; ++y)
      std::copy_n(shown.data() + static_cast<size_t>(y) * static_cast<size_t>(fit.width) * 4,
                  static_cast<size_t>(fit.width) * 4,
                  t->rgba.data() +
                      (static_cast<size_t>(y + y0) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4);
    t->SetWrap(TextureWrap::Clamp);
    t->mipLevels = 1;
    frame_ = std::move(t);
  }

  const PhotoProvider& owner_;
  std::shared_ptr<Texture> frame_;
};

// Image only stores the reference to this object while it is built, so the photo can be checked
// afterwards in the body.
PhotoProvider::PhotoProvider(std::shared_ptr<const Photo> photo, const WallSolve& solve, float wallWidth)
    : photo_(std::move(photo)), solve_(solve), wallWidth_(wallWidth), image_(std::make_unique<Image>(*this)) {
  if (!photo_ || photo_->width <= 0 || photo_->height <= 0 || photo_->scale <= 0.0)
    throw std::invalid_argument("photo mode needs a photo with pixels");
  if (!(solve_.focalPixels > 0.0)) throw std::invalid_argument("photo mode needs a solved camera");
}

CameraImage& PhotoProvider::cameraImage() {
  return *image_;
}

// Defined here because the unique_ptr needs the complete Image to delete it.
PhotoProvider::~PhotoProvider() = default;

// The smaller ratio wins, so the whole photo fits and the other direction gets the bars.
double PhotoProvider::FitScale(int w, int h) const {
  return std::min(static_cast<double>(w) / photo_->width, static_cast<double>(h) / photo_->height);
}

std::optional<float> PhotoProvider::VerticalFieldOfView(int w, int h) const {
  // The screen's height in pixels of the photo as marked, seen through the solved lens.
  const double marked = h / (FitScale(w, h) * photo_->scale);
  return static_cast<float>(2.0 * std::atan(marked * 0.5 / solve_.focalPixels) * math::kRad2Deg);
}

Vec2 PhotoProvider::PhotoToScreen(const glm::dvec2& m, int w, int h) const {
  const double k = FitScale(w, h);
  // From marked to drawn pixels: the offset comes off first, then the scale applies. Measuring
  // from both centres then accounts for the bars.
  const glm::dvec2 drawn = (m - glm::dvec2(photo_->offset)) * photo_->scale;
  return Vec2(static_cast<float>(w * 0.5 + (drawn.x - photo_->width * 0.5) * k),
              static_cast<float>(h * 0.5 + (drawn.y - photo_->height * 0.5) * k));
}

// Undoes PhotoToScreen step by step. Nothing is clamped, so a point on a bar gives a pixel outside
// the photo. The screen sizes must be above 0, as k is a divisor.
glm::dvec2 PhotoProvider::ScreenToPhoto(const Vec2& s, int w, int h) const {
  const double k = FitScale(w, h);
  const glm::dvec2 drawn((s.x - w * 0.5) / k + photo_->width * 0.5,
                         (s.y - h * 0.5) / k + photo_->height * 0.5);
  return drawn / photo_->scale + glm::dvec2(photo_->offset);
}

void PhotoProvider::Start() {
  running_ = true;
}

// Also drops changes not yet taken; the next Update while running reports both planes again. Stop
// and Start alone do not bring that about.
void PhotoProvider::Reset() {
  reported_ = false;
  changes_ = {};
}

void PhotoProvider::Update(float, const ARViewParams&) {
  if (!running_ || reported_) return;
  reported_ = true;
  const float w = wallWidth_, h = static_cast<float>(solve_.wallHeight);
  // The ground from well behind the wall to past the camera; the wall a little wider than marked.
  const float depth = std::max(10.f, -solve_.cameraPosition.z * 2.f + 4.f);
  BoundedPlane ground;
  ground.trackableId = kGroundId;
  ground.pose = {Vec3(w * 0.5f, 0.f, -depth * 0.5f + 2.f), math::Identity()};
  ground.extents = Vec2(std::max(10.f, w * 2.f), depth * 0.5f);
  ground.alignment = PlaneAlignment::HorizontalUp;
  BoundedPlane wall;
  wall.trackableId = kWallId;
  // Local z up the wall, local y (the normal) out of it towards the camera.
  wall.pose = {Vec3(w * 0.5f, h * 0.5f, 0.f), math::LookRotation(math::kUp, -math::kForward)};
  // One metre is added at each side but none in height: a 4 m wall spans x from -1 to 5.
  wall.extents = Vec2(w * 0.5f + 1.f, h * 0.5f);
  wall.alignment = PlaneAlignment::Vertical;
  changes_.added = {ground, wall};
}

// Hands over the changes once: a second call without a new report returns an empty set. The
// reference stays the same object, so its content lasts only until the next call.
const PlaneChanges& PhotoProvider::TakePlaneChanges() {
  std::swap(taken_, changes_);
  changes_ = {};
  return taken_;
}

}  // namespace platform
