#pragma once
// Keeps its node turned the same way as the scene's sun light (an arrow or an icon that shows
// where the sun shines from).
#include "platform/scene/component.h"
#include "sun/sun_light.h"

namespace parvel {

class SunLight;

class PointAsUtil : public platform::ComponentOf<PointAsUtil> {
 public:
  SunLight* pointAs = nullptr;

  // "pointAs": path of the node with the SunLight inside the same template.
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("pointAs", pointAs, false);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Update() override;
};

}  // namespace parvel
