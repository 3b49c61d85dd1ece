#pragma once
// The visible wall: two point markers, the line between them, the thin wall body standing on
// that line (a 1 x 1 x 1 box with a collider on the layer "Wall", scaled to metres), the size
// label and the height highlight. It holds the measured height.
#include <string>

#include "platform/math/math.h"
#include "platform/render/renderers.h"
#include "platform/scene/component.h"
#include "platform/ui/animator.h"

namespace platform {
class LineRenderer;
class TextMesh;
class Animator;
class Localization;
}  // namespace platform

namespace parvel {

class AppState;

class WallRenderer : public platform::ComponentOf<WallRenderer> {
 public:
  // The size label stands this far above the line it measures (metres).
  static constexpr float kLabelLift = 0.25f;
  static constexpr const char* WALL_ANIM_STATE_NAME = "WallAnimatorState";
  static constexpr int WALL_ANIM_STATE_DEFAULT = 0;
  static constexpr int WALL_ANIM_STATE_FIRST_POINT_SELECTED = 1;
  static constexpr int WALL_ANIM_STATE_SECOND_POINT_SELECTED = 2;
  static constexpr int WALL_ANIM_STATE_EDIT_PRODUCT = 3;
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_lineRenderer", _lineRenderer);
    v.ComponentRef("_wallAnimator", _wallAnimator, false);
    v.ComponentRef("_quataText", _quataText);
    v.NodeRef("_firstPoint", _firstPoint);
    v.NodeRef("_secondPoint", _secondPoint);
    v.NodeRef("_wall", _wall);
    v.NodeRef("_heightHighlight", _heightHighlight);
    v.Optional("_wallHeight", _wallHeight);
    v.OptionalAsset("_placeFirstPointState", _placeFirstPointState);
    v.OptionalAsset("_placeSecondPointState", _placeSecondPointState);
    v.OptionalAsset("_editFirstPointState", _editFirstPointState);
    v.OptionalAsset("_editSecondPointState", _editSecondPointState);
    v.OptionalAsset("_editProductState", _editProductState);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;

  platform::LineRenderer* lineRenderer() const { return _lineRenderer; }
  platform::Node* firstPoint() const { return _firstPoint; }
  platform::Node* secondPoint() const { return _secondPoint; }
  platform::Node* wall() const { return _wall; }
  platform::Node* label() const;
  float height() const { return _height; }

  // Hides the line, both points and the wall body; the height becomes 0.
  void HideAll();
  void UpdateLine();
  // Rebuilds the wall body and the width label from the two points.
  void UpdateWall();
  // Stores the height (clamped to the wall's height) and shows it.
  void UpdateHeight(float pointY);
  void updateWallRendererState(const AppState* newState);

  // "0" format: whole number, halves away from zero, no separators.
  static std::string FormatCentimetres(float metres);

  platform::LineRenderer* _lineRenderer = nullptr;
  platform::Animator* _wallAnimator = nullptr;
  platform::TextMesh* _quataText = nullptr;
  platform::Node* _firstPoint = nullptr;
  platform::Node* _secondPoint = nullptr;
  platform::Node* _wall = nullptr;
  platform::Node* _heightHighlight = nullptr;
  float _wallHeight = 5.f;
  const AppState* _placeFirstPointState = nullptr;
  const AppState* _placeSecondPointState = nullptr;
  const AppState* _editFirstPointState = nullptr;
  const AppState* _editSecondPointState = nullptr;
  const AppState* _editProductState = nullptr;
  platform::Localization* _localization = nullptr;

 private:
  std::string Term(const std::string& key) const;
  float _height = 0.f;
};

}  // namespace parvel
