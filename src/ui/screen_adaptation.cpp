/*
 * Adjusts layout to the device's screen with three components, each taking the Screen in Inject
 * before its later callbacks read it. The scaler and the padding act once, in Awake and Start,
 * while the fitter also compares the safe area in every LateUpdate. The padding reads the
 * reference resolution that the scaler may have replaced, so the scaler has to run first.
 */
#include "ui/screen_adaptation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace parvel {

void IpadCanvasScaler::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
  // The negated test refuses NaN as well as zero and negatives; Awake divides by a size multiplied
  // by this ratio.
  if (!(_ipadScaleRatio > 0.f)) ctx.Fail("_ipadScaleRatio", "must be above 0");
}

void IpadCanvasScaler::Inject(platform::Container& c) {
  screen_ = c.Resolve<platform::Screen>();
}

void IpadCanvasScaler::Awake() {
  // Without a named scaler, the one on this node.
  platform::CanvasScaler* scaler = _canvasScaler ? _canvasScaler : GetComponent<platform::CanvasScaler>();
  if (!scaler || screen_->deviceModel().find("iPad") == std::string::npos) return;
  // Never smaller on either side than the resolution the screens were laid out for: they would
  // no longer fit.
  const platform::Vec2 authored = scaler->referenceResolution();
  const platform::Vec2 wanted = screen_->size() * _ipadScaleRatio;
  // One factor for both sides keeps the screen's proportions. A 1536x2048 screen at ratio 0.5
  // wants 768x1024; against an authored 800x1200 the factor is max(1, 1.04, 1.17), giving
  // 900x1200.
  const float grow = std::max({1.f, authored.x / wanted.x, authored.y / wanted.y});
  scaler->SetReferenceResolution(wanted * grow);
}

void SafeAreaPaddingUtil::Inject(platform::Container& c) {
  screen_ = c.Resolve<platform::Screen>();
}

void SafeAreaPaddingUtil::Start() {
  auto* rect = GetComponent<platform::RectTransform>();
  const platform::Node* parent = node()->parent();
  auto* scaler = parent ? parent->GetComponentInParent<platform::CanvasScaler>() : nullptr;
  if (!rect || !scaler || screen_->height() <= 0) return;
  // Turns screen pixels into reference units by height: 1000 units over 2000 pixels is 0.5, so a
  // 60 pixel inset lifts the edge by 30.
  const float unitsPerPixel = scaler->referenceResolution().y / static_cast<float>(screen_->height());
  const float bottomInset = screen_->safeArea().y * unitsPerPixel;
  // The left offset stays as authored; only the bottom edge moves.
  rect->SetOffsetMin(platform::Vec2(rect->offsetMin().x, bottomInset));
}

void SafeAreaFitter::Inject(platform::Container& c) {
  screen_ = c.Resolve<platform::Screen>();
}

void SafeAreaFitter::Start() {
  Fit();
}

void SafeAreaFitter::LateUpdate() {
  const platform::PixelRect& a = screen_->safeArea();
  const platform::Vec4 now(a.x, a.y, a.width, a.height);
  // The initial -1 values match no real area, and a Fit that returned early leaves fitted_ as it
  // was, so the fit is tried again next frame.
  if (now != fitted_) Fit();
}

void SafeAreaFitter::Fit() {
  auto* rect = GetComponent<platform::RectTransform>();
  auto* canvas = node()->GetComponentInParent<platform::Canvas>();
  if (!rect || !canvas || screen_->width() <= 0 || screen_->height() <= 0) return;
  const platform::PixelRect& a = screen_->safeArea();
  fitted_ = platform::Vec4(a.x, a.y, a.width, a.height);
  const float k = canvas->scaleFactor();
  rect->SetAnchorMin(platform::Vec2(0.f));
  rect->SetAnchorMax(platform::Vec2(1.f));
  // With the anchors on the parent's corners the offsets are the insets themselves, negated at the
  // top right. For k = 2, a 1000x2000 screen and an area at (0, 60) of 1000x1840, they are (0, 30)
  // and (0, -50).
  rect->SetOffsetMin(platform::Vec2(a.x, a.y) / k);
  rect->SetOffsetMax(-platform::Vec2(static_cast<float>(screen_->width()) - a.x - a.width,
                                     static_cast<float>(screen_->height()) - a.y - a.height) /
                     k);
}

void RegisterScreenAdaptationTypes(platform::AssetDatabase& db) {
  db.componentTypes().Register<SafeAreaFitter>("SafeAreaFitter");
  db.componentTypes().Register<IpadCanvasScaler>("IpadCanvasScaler");
  db.componentTypes().Register<SafeAreaPaddingUtil>("SafeAreaPaddingUtil");
}

}  // namespace parvel
