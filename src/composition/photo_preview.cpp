/*
 * Puts a product on a photo of a house in one pass, without the running app. The photo is decoded,
 * the camera is solved from the wall marks, facing and place are settled, and with a backend the
 * product is rendered over the photo. Solving and drawing are separate steps joined by the result
 * object: drawing reads the pose, facing and place that solving put there, so it must come second.
 */
#include "composition/photo_preview.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "platform/ar/environment.h"
#include "platform/photo/photo_file.h"
#include "platform/render/texture.h"

namespace parvel {

platform::PhotoTarget PictureTarget(int width, int height) {
  platform::PhotoTarget t;
  t.width = width;
  t.height = height;
  return t;
}

PhotoPreviewResult RunPhotoPreview(const PhotoPreviewRequest& q, platform::RenderBackend* backend) {
  // Without a picture a small decode is enough: the marks are in the photo's own pixels.
  const platform::PhotoTarget target =
      backend ? PictureTarget(q.product.width, q.product.height) : platform::PhotoTarget{0, 0, 64};
  const platform::Photo photo = platform::ReadPhotoFile(q.photo, target);
  PhotoPreviewResult r = SolvePhotoPreview(q, photo);
  if (backend) DrawPhotoPreview(q, photo, r, *backend);
  return r;
}

// Each value falls back in turn: the request, then the photo's EXIF, then a default. A photo
// direction of 90 with a solved yaw of 10 makes the wall face 260.
PhotoPreviewResult SolvePhotoPreview(const PhotoPreviewRequest& q, const platform::Photo& photo) {
  PhotoPreviewResult r;
  r.notes = photo.warnings;
  platform::WallMarks marks;
  marks.points = q.marks;
  marks.photoWidth = photo.sourceWidth;
  marks.photoHeight = photo.sourceHeight;
  marks.wallWidth = q.wallWidth;
  if (photo.exif.focal35) marks.focal35 = *photo.exif.focal35;
  r.solve = platform::SolveWall(marks);
  if (!r.solve.note.empty()) r.notes.push_back(r.solve.note);

  // Which way the wall faces: as told, else from where the camera looked (EXIF), else south.
  if (q.facing) {
    r.facing = *q.facing;
  } else if (photo.exif.imageDirection) {
    r.facing =
        platform::math::Repeat360(*photo.exif.imageDirection - static_cast<float>(r.solve.yaw) + 180.f);
    r.notes.push_back(
        fmt::format("the wall faces {:.0f} degrees from north, from the direction the photo was "
                    "taken in",
                    r.facing));
  } else {
    r.facing = 180.f;
    r.notes.push_back("the wall is taken to face south (180 degrees): --facing tells which way it faces");
  }
  // Latitude and longitude count only as a pair; one alone falls through to the next source.
  if (q.latitude && q.longitude) {
    r.latitude = *q.latitude;
    r.longitude = *q.longitude;
  } else if (photo.exif.latitude && photo.exif.longitude) {
    r.latitude = *photo.exif.latitude;
    r.longitude = *photo.exif.longitude;
  } else {
    // The yard's file is loaded only when neither source has a place.
    const auto yard =
        platform::Environment::Load(q.product.contentRoot / "environments" / (q.product.yard + ".json"));
    r.latitude = yard.place.latitude;
    r.longitude = yard.place.longitude;
  }
  return r;
}

void DrawPhotoPreview(const PhotoPreviewRequest& q, const platform::Photo& photo, PhotoPreviewResult& r,
                      platform::RenderBackend& backend) {
  ProductPreviewRequest pq = q.product;
  // The decoded size replaces the requested one, so the picture matches the photo pixel for pixel.
  pq.width = photo.width;
  pq.height = photo.height;
  auto texture = std::make_shared<platform::Texture>();
  texture->name = q.photo.filename().string();
  texture->width = photo.width;
  texture->height = photo.height;
  texture->rgba = photo.rgba;
  // Clamping keeps samples at the border from picking up the opposite edge.
  texture->SetWrap(platform::TextureWrap::Clamp);
  texture->mipLevels = 1;
  PreviewPhoto p;
  p.image = std::move(texture);
  p.cameraPosition = r.solve.cameraPosition;
  p.cameraRotation = r.solve.cameraRotation;
  // The drawn part of the photo, seen through the solved lens.
  const double shownHeight = photo.height / photo.scale;
  // The focal length is in source pixels, so the drawn height is divided by the scale first. A
  // height of 1000 at scale 0.5 is 2000 source pixels; with a focal length of 1000 that gives 2 *
  // atan(1), or 90 degrees.
  p.verticalFov = static_cast<float>(2.0 * std::atan(shownHeight * 0.5 / r.solve.focalPixels) * 180.0 /
                                     3.14159265358979323846);
  p.wallWidth = static_cast<float>(q.wallWidth);
  p.wallHeight = static_cast<float>(r.solve.wallHeight);
  p.latitude = r.latitude;
  p.longitude = r.longitude;
  p.facing = r.facing;
  pq.photo = std::move(p);
  // The view must stay the solved one, or the product would not line up with the photo.
  pq.aimAtProduct = false;
  r.picture = RenderProductPreview(pq, backend);
}

}  // namespace parvel
