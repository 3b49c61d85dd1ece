#include "ui/screen_adaptation.h"

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace parvel {

void IpadCanvasScaler::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ctx.ComponentRef(data, "_canvasScaler", _canvasScaler, false);
  _ipadScaleRatio = ctx.Required<float>(data, "_ipadScaleRatio");
  if (!(_ipadScaleRatio > 0.f)) ctx.Fail("_ipadScaleRatio", "must be above 0");
}

void IpadCanvasScaler::Inject(platform::Container& c) {
  screen_ = c.Resolve<platform::Screen>();
}

void IpadCanvasScaler::Remap(platform::Remapper& map) {
  map(_canvasScaler);
}

void IpadCanvasScaler::Awake() {
  // Without a named scaler, the one on this node.
  platform::CanvasScaler* scaler = _canvasScaler ? _canvasScaler : GetComponent<platform::CanvasScaler>();
  if (!scaler || screen_->deviceModel().find("iPad") == std::string::npos) return;
  scaler->SetReferenceResolution(screen_->size() * _ipadScaleRatio);
}

void SafeAreaPaddingUtil::Inject(platform::Container& c) {
  screen_ = c.Resolve<platform::Screen>();
}

void SafeAreaPaddingUtil::Start() {
  auto* rect = GetComponent<platform::RectTransform>();
  const platform::Node* parent = node()->parent();
  auto* scaler = parent ? parent->GetComponentInParent<platform::CanvasScaler>() : nullptr;
  if (!rect || !scaler || screen_->height() <= 0) return;
  const float unitsPerPixel = scaler->referenceResolution().y / static_cast<float>(screen_->height());
  const float bottomInset = screen_->safeArea().y * unitsPerPixel;
  // The left offset stays as authored; only the bottom edge moves.
  rect->SetOffsetMin(platform::Vec2(rect->offsetMin().x, bottomInset));
}

void RegisterScreenAdaptationTypes(platform::AssetDatabase& db) {
  db.componentTypes().Register<IpadCanvasScaler>("IpadCanvasScaler");
  db.componentTypes().Register<SafeAreaPaddingUtil>("SafeAreaPaddingUtil");
}

}  // namespace parvel
