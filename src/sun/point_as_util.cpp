/*
 * Update copies the rotation of the referenced SunLight's scene light onto this node, which keeps
 * its last rotation while the reference, the light or the light's node is absent.
 */
#include "sun/point_as_util.h"

#include "platform/content/field_loader.h"
#include "platform/render/light.h"
#include "platform/scene/remapper.h"
#include "sun/sun_light.h"

namespace parvel {

void PointAsUtil::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

void PointAsUtil::Update() {
  if (!pointAs) return;
  const platform::Light* light = pointAs->GetSceneLight();
  if (!light || !light->node()) return;
  node()->SetRotation(light->node()->rotation());
}

}  // namespace parvel
