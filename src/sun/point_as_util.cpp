#include "sun/point_as_util.h"

#include "platform/content/load_context.h"
#include "platform/render/light.h"
#include "platform/scene/remapper.h"
#include "sun/sun_light.h"

namespace parvel {

void PointAsUtil::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ctx.ComponentRef(data, "pointAs", pointAs, false);
}

void PointAsUtil::Remap(platform::Remapper& map) {
  map(pointAs);
}

void PointAsUtil::Update() {
  if (!pointAs) return;
  const platform::Light* light = pointAs->GetSceneLight();
  if (!light || !light->node()) return;
  node()->SetRotation(light->node()->rotation());
}

}  // namespace parvel
