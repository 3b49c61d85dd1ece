#pragma once
// A preview picture of a product on the facade of a yard: the yard drawn as the camera image
// from where a customer would stand to see the product, the product standing on the wall at the
// chosen size and colours, the sun of the chosen day and hour with its shadow on the ground and
// the wall. The model comes from the catalogue in the content folder, or from a model file of its
// own.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/image.h"
#include "platform/render/shadow_grid.h"

namespace platform {
class RenderBackend;
struct Texture;
struct UiDrawList;
}  // namespace platform

namespace parvel {

// A photo of a house in place of the yard: drawn as it is behind the product, seen from where it
// was taken, with the product standing on a marked rectangle of its wall. The rectangle's foot
// runs along +X from the origin, its face towards -Z, the ground is y = 0.
struct PreviewPhoto {
  std::shared_ptr<platform::Texture> image;  // at the picture's size
  platform::Vec3 cameraPosition{0.f};
  platform::Quat cameraRotation{1.f, 0.f, 0.f, 0.f};
  float verticalFov = 60.f;  // degrees, of the picture
  float wallWidth = 1.f;     // metres
  float wallHeight = 1.f;
  double latitude = 0.0;
  double longitude = 0.0;
  float facing = 180.f;  // where the wall's face looks, degrees from north
};

struct ProductPreviewRequest {
  int family = 0;
  int product = 0;
  // A .gltf or .glb file shown in place of the catalogue's family and product.
  std::filesystem::path modelFile;
  std::vector<std::pair<int, int>> schemes;  // colour set, scheme index
  std::optional<platform::Vec3> size;        // width, height, depth in metres
  // Every movement at this value (0..1); none: all the way (1), as the app first shows a model.
  std::optional<float> movement;
  int dayOfYear = 172;
  float timeInHours = 11.f;
  int width = 1080;
  int height = 1920;
  int msaaSamples = 4;
  bool productShadows = true;  // off only to compare pictures
  bool drawProduct = true;
  // The camera looks at the product from in front, a little from the side and above, just far
  // enough back to see all of it (icons), instead of from the yard's start pose.
  bool frameProduct = false;
  // Stand where the product fills about half the picture's width (off: the yard's start pose; an icon's
  // framing comes first).
  bool aimAtProduct = true;
  std::filesystem::path contentRoot = PARVEL_CONTENT_DIR;
  std::string yard = "yard";
  // The yard's place and the compass bearing its facade faces (degrees from north, 180: south),
  // in place of the yard's own.
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<float> facing;
  // The product on a photo: its width (unless `size` says) is the marked wall's, a pergola's
  // height the wall's, and a product on the wall reaches up to the marked top.
  std::optional<PreviewPhoto> photo;
};

struct ProductPreviewResult {
  platform::RgbImage image;
  platform::Vec3 size{0.f};           // after clamping
  std::vector<std::string> notes;     // said to the user: clamped sizes
  platform::Vec3 productCenter{0.f};  // world centre of the product's bounds
  platform::Vec3 productExtents{0.f};
  // Where the product's centre is seen, in pixels from the top left, and the rectangle its
  // bounds cover on the picture.
  platform::Vec2 productPixel{0.f};
  platform::Vec2 productPixelMin{0.f};
  platform::Vec2 productPixelMax{0.f};
  // The shown model's vertices as placed (its movements applied): the lowest one's height over the
  // ground, how far the deepest one lies behind the wall's face (0 when none does), and the
  // triangles and draws of the parts that are shown.
  float lowestAboveGround = 0.f;
  float deepestBehindWall = 0.f;
  int triangles = 0;
  int drawnParts = 0;
  // The wall the product stands on: the point of its face at ground level below the product's
  // centre, the direction its face looks, and along it to the right as seen from in front.
  platform::Vec3 wallFoot{0.f};
  platform::Vec3 wallOutward{0.f, 0.f, -1.f};
  platform::Vec3 wallRight{1.f, 0.f, 0.f};
};

// The scene built once (content, yard, model, sun) that can draw any number of frames.
class ProductPreviewScene {
 public:
  // Throws as RenderProductPreview does.
  ProductPreviewScene(const ProductPreviewRequest& request, platform::RenderBackend& backend);
  ~ProductPreviewScene();
  ProductPreviewScene(const ProductPreviewScene&) = delete;
  ProductPreviewScene& operator=(const ProductPreviewScene&) = delete;

  void RenderFrame();
  platform::RgbImage Capture();
  // Moves the sun to another clock time of the same day; returns its altitude in degrees
  // (negative below the horizon).
  float SetTimeOfDay(float hours);
  // Towards the sun (a unit vector), as the scene's light comes from it.
  platform::Vec3 SunDirection() const;
  // The ground or wall points of the grid that lie in the product's shadow, from the shadow map
  // the next frame would be drawn with.
  platform::ShadowGridShade ShadeOfGrid(const platform::ShadowGrid& grid);
  // A picture laid flat on the ground (as seen from above, its top towards the wall), centred
  // `centre` and `size` metres (across the wall, out from it); drawn over the ground, under the
  // product. Replaces the one before; nullptr takes it away.
  void ShowOnGround(std::shared_ptr<platform::Texture> picture, const platform::Vec3& centre,
                    const platform::Vec2& size);
  // Drawn over the picture (not owned; nullptr: nothing).
  void SetOverlay(const platform::UiDrawList* overlay);
  // Stands the camera at `eye` looking at `target`.
  void LookFrom(const platform::Vec3& eye, const platform::Vec3& target);
  // Where a world point is seen, in pixels from the top left.
  platform::Vec2 PixelOf(const platform::Vec3& world) const;
  // Everything but the image.
  const ProductPreviewResult& result() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Throws std::invalid_argument for a family, product or scheme out of range, ContentError for
// broken content, and
// platform::RenderError when the picture cannot be drawn.
ProductPreviewResult RenderProductPreview(const ProductPreviewRequest& request,
                                          platform::RenderBackend& backend);

}  // namespace parvel
