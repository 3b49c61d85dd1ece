#pragma once
// Where a photo lies on the marking screen: fitted whole into an area at zoom 1, zoomed about a
// point and panned by the fingers. Photo pixels are of the upright photo from its top left;
// canvas positions are canvas units from the lower left, y up.
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Node;
}

namespace parvel {

// Screen pixels per canvas unit of the root canvas above `node` (1 outside a canvas).
float RootCanvasScale(const platform::Node& node);

class PhotoViewport {
 public:
  static constexpr double kMaxZoom = 8.0;

  // Keeps the zoom and pan when neither the photo's size nor the area changed.
  void SetPhoto(int width, int height);
  void SetArea(const platform::UiBox& area);
  void Reset();

  double zoom() const { return zoom_; }
  platform::Vec2 pan() const { return pan_; }
  const platform::UiBox& area() const { return area_; }
  // Canvas units per photo pixel.
  double scale() const { return fit_ * zoom_; }

  platform::Vec2 PhotoToCanvas(const glm::dvec2& photoPixel) const;
  glm::dvec2 CanvasToPhoto(platform::Vec2 canvas) const;
  // The whole photo, which may reach beyond the area.
  platform::UiBox PhotoBox() const;
  bool Inside(const glm::dvec2& photoPixel) const;
  glm::dvec2 ClampToPhoto(const glm::dvec2& photoPixel) const;

  // The photo point under `canvas` stays there while the zoom changes by `factor`.
  void ZoomAbout(platform::Vec2 canvas, double factor);
  void Pan(platform::Vec2 delta);

 private:
  void Fit();
  // The photo covers the area where it is larger than it, and is centred where it is smaller.
  void Clamp();

  glm::dvec2 size_{0.0};
  platform::UiBox area_;
  double fit_ = 1.0;
  double zoom_ = 1.0;
  platform::Vec2 pan_{0.f};
};

}  // namespace parvel
