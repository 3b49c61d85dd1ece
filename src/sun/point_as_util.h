#pragma once
// Keeps its node turned the same way as the scene's sun light (an arrow or an icon that shows
// where the sun shines from).
#include "platform/scene/component.h"

namespace parvel {

class SunLight;

class PointAsUtil : public platform::ComponentOf<PointAsUtil> {
 public:
  SunLight* pointAs = nullptr;

  // "pointAs": path of the node with the SunLight inside the same template.
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
  void Update() override;
};

}  // namespace parvel
