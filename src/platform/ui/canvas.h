#pragma once
// The root of a user-interface tree drawn over the 3D view. Its rectangle is the screen in
// canvas units: screen pixels divided by the scale factor of the canvas scaler on the same node.
// Canvases draw in ascending sorting order (ties: scene order).
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {

class Screen;

class Canvas : public ComponentOf<Canvas> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Optional("sortingOrder", sortingOrder_);
  }
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Inject(Container& c) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // The screen it is drawn on (tests and the session may set it directly).
  void SetScreen(const Screen* screen) { screen_ = screen; }
  const Screen* screen() const { return screen_; }
  Vec2 screenSize() const;
  // Canvas units to pixels.
  float scaleFactor() const;
  // Size in canvas units.
  Vec2 size() const { return screenSize() / scaleFactor(); }
  // No canvas above it: it owns its own rectangle.
  bool isRootCanvas() const;

 private:
  int sortingOrder_ = 0;
  const Screen* screen_ = nullptr;
};

class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // How a screen of another aspect than the reference is matched: by `matchWidthOrHeight`, or
  // by expanding the canvas so that the reference resolution fits inside it (the smaller of the
  // two scales): a layout made for the reference then fits any aspect.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  void Load(const nlohmann::json& data, LoadContext& ctx) override;

  ScaleMode scaleMode() const { return mode_; }
  void SetScaleMode(ScaleMode m) { mode_ = m; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
  // 0 follows the width, 1 the height, between them a geometric blend.
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = math::Clamp01(m); }
  float constantScaleFactor() const { return constantScale_; }
  void SetConstantScaleFactor(float s) { constantScale_ = s; }

  float ScaleFactorFor(Vec2 screenSize) const;

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution_{1080.f, 1920.f};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.f;
  float constantScale_ = 1.f;
};

// Groups a subtree: its alpha multiplies the subtree's colours; without interactable or
// blocksRaycasts the subtree's controls take no touches.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Optional("alpha", alpha);
    v.Optional("interactable", interactable);
    v.Optional("blocksRaycasts", blocksRaycasts);
  }
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace platform
