#pragma once
// Turns the real sun off in favour of the interior lamps and back on, for buttons.
#include "platform/scene/component.h"
#include "sun/real_sun_ar.h"

namespace platform {
class Node;
}

namespace parvel {

class RealSunAR;

class RealSunARSwitcher : public platform::ComponentOf<RealSunARSwitcher> {
 public:
  RealSunAR* realSunAREngine = nullptr;
  platform::Node* interiorLighting = nullptr;
  bool forceSunRecalculation = false;
  platform::Node* realSunARGameObject = nullptr;

  void Disable_Sun_Enable_Lamps();
  void Disable_Lamps_Enable_Sun();

  // "realSunAREngine" and "interiorLighting": paths inside the same template.
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("realSunAREngine", realSunAREngine, false);
    v.NodeRef("interiorLighting", interiorLighting, false);
    v.Optional("forceSunRecalculation", forceSunRecalculation);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Awake() override;
};

}  // namespace parvel
