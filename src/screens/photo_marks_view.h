#pragma once
// The photo on the marking screen and the four marks on it. A tap places the next mark (foot
// left, foot right, top right, top left); a finger pressed near a mark drags it; two fingers
// zoom and pan the photo, one finger pans it where it touches no mark. While a finger is down a
// magnifier shows the photo under it with a cross-hair, beside the finger where it does not
// cover it. Marks are kept in photo pixels, so they stay on the photo as it moves.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/ui/selectable.h"
#include "screens/photo_viewport.h"

namespace platform {
class RawImage;
struct Photo;
struct Texture;
}  // namespace platform

namespace parvel {

class PhotoMarksView : public platform::ComponentOf<PhotoMarksView, platform::Selectable> {
 public:
  PhotoMarksView() = default;
  PhotoMarksView(const PhotoMarksView& o);
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void LateUpdate() override;

  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnDrag(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  bool handlesDrag() const override { return true; }

  // Shows the photo (its drawn pixels), fitted whole, without marks.
  void SetPhoto(const platform::Photo& photo);
  const std::vector<glm::dvec2>& marks() const { return marks_; }
  bool complete() const { return marks_.size() == 4; }
  std::array<glm::dvec2, 4> quad() const;
  void RemoveLastMark();
  void ClearMarks();

  // Between photo pixels and screen pixels (from the lower left), as the photo lies now.
  platform::Vec2 PhotoToScreen(const glm::dvec2& photoPixel) const;
  glm::dvec2 ScreenToPhoto(platform::Vec2 screenPixel) const;
  PhotoViewport& viewport() { return viewport_; }
  bool magnifierShown() const;

  // Raised when a mark is placed, moved or taken back.
  platform::Event<PhotoMarksView> onMarksChanged;

  // Handle radius a finger grabs within, canvas units.
  float grabRadius = 90.f;
  // Magnifier's photo scale over the shown photo's.
  float magnification = 3.f;

  platform::RawImage* _image = nullptr;
  std::vector<platform::Node*> _handles;  // one per mark, in order
  std::vector<platform::Node*> _edges;    // from each mark to the next, the last closing the quad
  platform::Node* _magnifier = nullptr;
  platform::RawImage* _lens = nullptr;

 private:
  struct Touch {
    platform::Vec2 at{0.f};       // canvas units
    platform::Vec2 applied{0.f};  // where it was when the photo last followed it
    bool moved = false;
  };
  float CanvasScale() const;
  void Pinch();
  void Layout();
  void PlaceNode(platform::Node* node, platform::Vec2 canvas) const;
  void PlaceEdge(platform::Node* edge, platform::Vec2 a, platform::Vec2 b) const;
  void PlaceMagnifier();
  platform::Vec2 PhotoUv(const glm::dvec2& photoPixel) const;
  std::optional<size_t> MarkNear(platform::Vec2 canvas) const;

  PhotoViewport viewport_;
  std::shared_ptr<platform::Texture> texture_;
  // The drawn photo's place among the photo's pixels: drawn = (photo - offset) * scale.
  glm::dvec2 drawnOffset_{0.0};
  double drawnScale_ = 1.0;
  glm::dvec2 drawnSize_{1.0};
  std::vector<glm::dvec2> marks_;
  std::map<int, Touch> touches_;
  std::optional<size_t> grabbed_;
  platform::Vec2 grabOffset_{0.f};
  bool pinched_ = false;  // two fingers were down since the first went down
};

}  // namespace parvel
