#pragma once
// A product on a photo of the customer's house: the photo read once at the picture's size, the
// camera solved from four marks of a rectangle on its wall, and (with a renderer) the picture of
// the product standing on that rectangle with the sun's shade on the photo's wall and ground.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "composition/product_preview.h"
#include "platform/photo/photo.h"
#include "platform/photo/wall_solve.h"

namespace parvel {

struct PhotoPreviewRequest {
  std::filesystem::path photo;
  std::array<glm::dvec2, 4> marks{};  // foot left, foot right, top right, top left; upright pixels
  double wallWidth = 0.0;             // metres between the foot marks
  std::optional<float> facing;        // where the wall's face looks, degrees from north
  std::optional<double> latitude;
  std::optional<double> longitude;
  // The product, the sun's day and hour and the picture's size (0: from the photo, its long side
  // at most 2048 pixels). Its `photo` is filled in here.
  ProductPreviewRequest product = [] {
    ProductPreviewRequest p;
    p.width = p.height = 0;
    return p;
  }();
};

struct PhotoPreviewResult {
  platform::WallSolve solve;
  float facing = 180.f;
  double latitude = 0.0;
  double longitude = 0.0;
  // Said to the user: what of the photo was ignored, what was assumed and from where.
  std::vector<std::string> notes;
  ProductPreviewResult picture;  // no image when only solved
};

// The picture's pixels for a photo: at most 2048 on the long side unless sizes are asked.
platform::PhotoTarget PictureTarget(int width, int height);

// Reads the photo and solves the camera; draws the picture when a backend is given. Throws
// platform::PhotoError for the photo or its marks, as RenderProductPreview for the product.
PhotoPreviewResult RunPhotoPreview(const PhotoPreviewRequest& request, platform::RenderBackend* backend);

// The camera, the facing and the place for a photo already read (the page hands its pixels over).
PhotoPreviewResult SolvePhotoPreview(const PhotoPreviewRequest& request, const platform::Photo& photo);
// The picture of a solved photo, into result.picture.
void DrawPhotoPreview(const PhotoPreviewRequest& request, const platform::Photo& photo,
                      PhotoPreviewResult& result, platform::RenderBackend& backend);

}  // namespace parvel
